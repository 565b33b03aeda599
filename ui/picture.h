#pragma once
// Plots as pictures and files: a drawing rendered as a bitmap or as SVG, and
// the one way a window writes a file it was asked to save (an existing file
// is replaced only by a complete new one, and a failure is told to the user).

#include <functional>

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QWidget>

class QPaintEvent;
class QPainter;

namespace corvane::ui {

class Dialogs;

// What paints a plot into the area it is given.
using PlotPainter = std::function<void(QPainter &, const QRectF &)>;

// A plot as it can be saved: its size in pixels, the title an SVG document
// carries, and what paints it.
struct Drawing {
    QSize size;
    QString title;
    PlotPainter paint;
};

// The drawing as a bitmap `scale` times as large, on white.
QImage DrawingImage(const Drawing &drawing, qreal scale);
// The drawing as an SVG document.
QByteArray DrawingSvg(const Drawing &drawing);

// A widget that is one plot: it paints itself with paintPlot at its own
// size, and saves as a picture of the same painting.
class PlotWidget : public QWidget {
public:
    using QWidget::QWidget;

    // Draws the whole plot into `area` on a white background.
    virtual void paintPlot(QPainter &painter, const QRectF &area) const = 0;

    // The plot at the widget's size, to be rendered or saved as a picture.
    Drawing drawing() const;

protected:
    // The title an SVG document of the plot carries.
    virtual QString pictureTitle() const = 0;
    void paintEvent(QPaintEvent *event) override;
};

// Writes `bytes` to `path` through a temporary file that replaces the old
// one only once complete. On failure tells the user "The `what` could not be
// saved to "path"." with the reason, and returns false.
bool SaveBytes(Dialogs &dialogs, QWidget *parent, const QString &path, const QByteArray &bytes,
               const QString &what);

// True when `path` names a picture file: ".png" or ".svg", case aside. For
// any other name tells the user that a picture is saved as PNG or SVG.
bool IsPictureName(Dialogs &dialogs, QWidget *parent, const QString &path);

// Saves the drawing as the name asks: SVG for ".svg", PNG at twice the
// screen size for ".png"; any other name is refused as IsPictureName says.
bool SavePicture(Dialogs &dialogs, QWidget *parent, const QString &path, const Drawing &drawing);

}  // namespace corvane::ui
