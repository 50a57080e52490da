#pragma once

#include <QDateTime>
#include <QFrame>
#include <QHash>
#include <QImage>

// A small picture of a product beside the screen where it is booked. Each
// file is decoded once at the box's size and kept until the cache is
// cleared (the screen clears it when it is opened again); a file changed on
// disk since is decoded anew. An empty file name shows an empty box.
class ProductPictureBox : public QFrame
{
    Q_OBJECT
public:
    static constexpr int PictureSide = 120;

    explicit ProductPictureBox(QWidget *parent = nullptr);

    void ShowFile(const QString &file);
    void ClearCache();

    const QString &File() const { return m_file; }
    // The picture shown (null for none).
    const QImage &Shown() const { return m_shown; }
    int CachedCount() const { return int(m_cache.size()); }
    // How many files were decoded since the box was made.
    int Decodes() const { return m_decodes; }

Q_SIGNALS:
    // The shown picture was clicked.
    void Clicked(const QString &file);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Cached
    {
        QDateTime Modified;
        qint64 Size = -1;
        QImage Picture;
    };
    QHash<QString, Cached> m_cache;
    QString m_file;
    QImage m_shown;
    int m_decodes = 0;
};
