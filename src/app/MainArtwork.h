#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// The pictures of the main window, drawn in the program's colours: the
// banner, the module panel with its ten bands, the module pictures whose
// connectors end where the function buttons sit, and the button plates.
namespace MainArtwork {

constexpr int BannerHeight = 98;
constexpr int PanelWidth = 234;
constexpr int PanelHeight = 539;
constexpr int BandLeft = 9;
constexpr int BandTop = 52;       // first band, in panel coordinates
constexpr int BandWidth = 207;
constexpr int BandHeight = 43;
constexpr int ButtonWidth = 207;
constexpr int ButtonHeight = 43;
constexpr QSize ModulePictureSize{300, 460};

QPixmap Banner(int width);
QPixmap ModulePanel(const QStringList &moduleNames);
QPixmap ModuleHighlight(int module, const QString &name);
// `offsets` are the function buttons' tops relative to the picture's top.
QPixmap ModulePicture(int module, const QString &name, const QList<int> &offsets);
QPixmap ContainerBackground(QSize size);
QPixmap FunctionButton(bool highlighted);
// A glyph for module m (0 to 9), white on transparent.
QPixmap ModuleGlyph(int module, int size);

} // namespace MainArtwork
