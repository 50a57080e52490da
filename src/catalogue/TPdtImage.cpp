/*
 * Builds a fixed-size dialog that pages through a list of picture files and zooms the one shown.
 * The toolbar buttons call Previous, Next, ZoomIn, ZoomOut and ActualSize through GuardAction;
 * Close rejects the dialog directly. Each change of picture runs showCurrent, which loads the
 * canvas and fills the status labels, then zoomChanged, which updates the zoom label and calls
 * placeArea. placeArea resizes the scroll area around the zoomed picture and centres it in a fixed
 * band between the toolbar and the status bar.
 */
#include "TPdtImage.h"

#include "ErrorGuard.h"
#include "PictureCanvas.h"
#include "PictureToolbar.h"
#include "PictureZoom.h"

#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QStatusBar>

namespace {
// Every horizontal position is computed from this fixed width, so the toolbar, area and status bar
// all line up with the window.
constexpr int kWindowWidth = 850;
// Height of the band the scroll area may use; the status bar always sits below the full band,
// whatever the picture's size.
constexpr int kAreaMaxHeight = 600;
// Room around the picture inside its area.
constexpr int kAreaMargin = 20;
// Vertical space above and below the picture band.
constexpr int kGap = 6;
constexpr int kStatusHeight = 24;
} // namespace

TPdtImage::TPdtImage(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TPdtImage"));
    setWindowTitle(QStringLiteral("商品图片查看"));
    m_toolbar = new PictureToolbar(this);
    m_toolbar->setGeometry(0, 0, kWindowWidth, m_toolbar->height());
    // Adds one toolbar button and routes its click through GuardAction to the given member
    // function, so every picture action shares one wrapper.
    auto add = [this](PictureToolbar::Art art, const char *caption, const char *name, void (TPdtImage::*action)()) {
        QAbstractButton *b = m_toolbar->AddPicture(art, QString::fromUtf8(caption), QString::fromLatin1(name));
        connect(b, &QAbstractButton::clicked, this, [this, action] { GuardAction(this, [this, action] { (this->*action)(); }); });
        return b;
    };
    m_previous = add(PictureToolbar::Art::Previous, "上一张", "btnPrevious", &TPdtImage::Previous);
    m_next = add(PictureToolbar::Art::Next, "下一张", "btnNext", &TPdtImage::Next);
    m_zoomIn = add(PictureToolbar::Art::ZoomIn, "放大", "btnZoomIn", &TPdtImage::ZoomIn);
    m_zoomOut = add(PictureToolbar::Art::ZoomOut, "缩小", "btnZoomOut", &TPdtImage::ZoomOut);
    add(PictureToolbar::Art::ActualSize, "实际大小", "btnActualSize", &TPdtImage::ActualSize);
    QAbstractButton *close = m_toolbar->AddPicture(PictureToolbar::Art::Close, QStringLiteral("关闭"),
                                                   QStringLiteral("btnClose"));
    connect(close, &QAbstractButton::clicked, this, &QDialog::reject);

    m_area = new QScrollArea(this);
    m_area->setObjectName(QStringLiteral("scrPicture"));
    m_area->setAlignment(Qt::AlignCenter);
    m_area->setWidgetResizable(false);
    m_area->setBackgroundRole(QPalette::Dark);
    m_canvas = new PictureCanvas;
    m_area->setWidget(m_canvas);

    auto *status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("stbPicture"));
    status->setSizeGripEnabled(false);
    const char *names[4] = {"lblPosition", "lblFileName", "lblPictureSize", "lblZoom"};
    // A width of 0 marks the file name label: it gets no minimum width and stretch factor 1, so it
    // takes whatever room the three fixed labels leave.
    const int widths[4] = {90, 0, 130, 80};
    for (int i = 0; i < 4; ++i) {
        m_status[i] = new QLabel(status);
        m_status[i]->setObjectName(QString::fromLatin1(names[i]));
        if (widths[i] > 0)
            m_status[i]->setMinimumWidth(widths[i]);
        status->addWidget(m_status[i], widths[i] > 0 ? 0 : 1);
    }
    const int areaTop = m_toolbar->height() + kGap;
    status->setGeometry(0, areaTop + kAreaMaxHeight + kGap, kWindowWidth, kStatusHeight);
    // geometry().bottom() is top + height - 1, so adding 1 gives the full height: toolbar height +
    // 6 + 600 + 6 + 24.
    setFixedSize(kWindowWidth, status->geometry().bottom() + 1);
    // With m_index still -1, this leaves every status text empty and sizes the area for an empty
    // canvas.
    showCurrent();
}

TPdtImage::~TPdtImage() = default;

void TPdtImage::ShowPictures(const QStringList &files, int index, QWidget *parent)
{
    if (files.isEmpty())
        return;
    // The viewer lives on the stack, so exec() must block until it closes; it is destroyed when
    // this call returns.
    TPdtImage viewer(parent);
    viewer.SetPictures(files, index);
    viewer.exec();
}

void TPdtImage::SetPictures(const QStringList &files, int index)
{
    m_files = files;
    // Clamps the start index, e.g. with 3 files index 7 becomes 2 and -5 becomes 0; -1 is kept
    // only for an empty list.
    m_index = files.isEmpty() ? -1 : qBound(0, index, int(files.size()) - 1);
    showCurrent();
}

int TPdtImage::Zoom() const
{
    return m_canvas->Zoom();
}

QStringList TPdtImage::StatusTexts() const
{
    QStringList texts;
    for (const QLabel *l : m_status)
        texts << l->text();
    return texts;
}

void TPdtImage::Previous()
{
    // Also stops at -1, so an empty list never changes the index.
    if (m_index > 0) {
        --m_index;
        showCurrent();
    }
}

void TPdtImage::Next()
{
    // The m_index >= 0 test keeps an empty list at -1; on the last picture nothing changes.
    if (m_index >= 0 && m_index + 1 < m_files.size()) {
        ++m_index;
        showCurrent();
    }
}

void TPdtImage::ZoomIn()
{
    // PictureZoom::In works out the next step from the current zoom; zoomChanged then resizes the
    // area to the new picture size.
    m_canvas->SetZoom(PictureZoom::In(m_canvas->Zoom()));
    zoomChanged();
}

void TPdtImage::ZoomOut()
{
    m_canvas->SetZoom(PictureZoom::Out(m_canvas->Zoom()));
    zoomChanged();
}

void TPdtImage::ActualSize()
{
    m_canvas->SetZoom(PictureZoom::ActualSize);
    zoomChanged();
}

void TPdtImage::showCurrent()
{
    // With no picture an empty path is loaded, which also leaves the file name label empty.
    const QString file = m_index >= 0 ? m_files.at(m_index) : QString();
    m_canvas->Load(file);
    m_status[0]->setText(m_index >= 0 ? QStringLiteral("%1/%2").arg(m_index + 1).arg(m_files.size()) : QString());
    m_status[1]->setText(QFileInfo(file).fileName());
    // Read only after Load, so the size is that of the picture just loaded.
    const QSize size = m_canvas->PictureSize();
    m_status[2]->setText(m_index >= 0 ? QStringLiteral("%1x%2").arg(size.width()).arg(size.height()) : QString());
    zoomChanged();
}

void TPdtImage::zoomChanged()
{
    // E.g. a zoom of 250 shows as "250%".
    m_status[3]->setText(QString::number(m_canvas->Zoom()) + QLatin1Char('%'));
    placeArea();
}

void TPdtImage::placeArea()
{
    // The area follows the picture shown, plus a margin, up to the window's room.
    const QSize shown = m_canvas->ZoomedSize();
    // E.g. a zoomed picture of 400x300 gives w = 420 and h = 320, placed at x = (850 - 420) / 2 =
    // 215 and y = top + (600 - 320) / 2 = top + 140.
    const int w = qMin(shown.width() + kAreaMargin, kWindowWidth);
    const int h = qMin(shown.height() + kAreaMargin, kAreaMaxHeight);
    const int top = m_toolbar->height() + kGap;
    m_area->setGeometry((kWindowWidth - w) / 2, top + (kAreaMaxHeight - h) / 2, w, h);
}
