#pragma once

#include <QDialog>
#include <QStringList>

class QAbstractButton;
class QLabel;
class QScrollArea;
class PictureCanvas;
class PictureToolbar;

// The picture viewer "商品图片查看": pages through a list of picture files
// and zooms the shown one through fixed steps from 5 % to 5000 %. A toolbar
// of six pictures (previous, next, zoom in, zoom out, actual size, close), a
// scrolling picture area and a status line "n/N", file name, "WxH", "Z%".
// Only the visible part of the picture is painted at the zoom, so a large
// photo at 5000 % takes no more memory than at 100 %.
class TPdtImage : public QDialog
{
    Q_OBJECT
public:
    explicit TPdtImage(QWidget *parent = nullptr);
    ~TPdtImage() override;

    // Shows `files` modally from the one at `index` (clamped into the list);
    // an empty list shows nothing.
    static void ShowPictures(const QStringList &files, int index, QWidget *parent);

    // Loads the list and shows the file at `index` at 100 %.
    void SetPictures(const QStringList &files, int index);

    int Index() const { return m_index; }
    int Zoom() const;
    // The four texts of the status line.
    QStringList StatusTexts() const;
    PictureCanvas *Canvas() const { return m_canvas; }
    QScrollArea *PictureArea() const { return m_area; }

    void Previous();
    void Next();
    void ZoomIn();
    void ZoomOut();
    void ActualSize();

private:
    void showCurrent();
    void zoomChanged();
    void placeArea();

    QStringList m_files;
    int m_index = -1;
    PictureToolbar *m_toolbar = nullptr;
    QAbstractButton *m_previous = nullptr;
    QAbstractButton *m_next = nullptr;
    QAbstractButton *m_zoomIn = nullptr;
    QAbstractButton *m_zoomOut = nullptr;
    QScrollArea *m_area = nullptr;
    PictureCanvas *m_canvas = nullptr;
    QLabel *m_status[4] = {};
};
