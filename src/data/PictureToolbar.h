#pragma once

#include <QAbstractButton>
#include <QFrame>
#include <QList>

// The toolbar of list and entry windows: a panel in the toolbar colour
// holding up to ten captioned pictures. A picture lifts by one pixel up and
// left under the mouse, goes back when pressed, and triggers on release.
class PictureToolbar : public QFrame
{
    Q_OBJECT
public:
    // The drawn pictures the program uses.
    enum class Art {
        Add, Edit, Delete, Export, Close, Save, Query, Refresh, Mail, Clear,
        // The picture viewer's.
        Previous, Next, ZoomIn, ZoomOut, ActualSize
    };

    explicit PictureToolbar(QWidget *parent = nullptr);

    // Appends a picture; returns it so the screen can connect to clicked()
    // (or use Triggered). At most ten pictures; the eleventh returns null.
    QAbstractButton *AddPicture(Art art, const QString &caption, const QString &objectName);
    QList<QAbstractButton *> Pictures() const { return m_pictures; }

    static QPixmap ArtPixmap(Art art, int size = 32);

Q_SIGNALS:
    void Triggered(QAbstractButton *picture);

private:
    QList<QAbstractButton *> m_pictures;
};
