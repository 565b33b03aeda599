#include "ui/picture.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>

#include "ui/dialogs.h"
#include "ui/text.h"

namespace corvane::ui {

QImage DrawingImage(const Drawing &drawing, qreal scale)
{
    QImage picture((QSizeF(drawing.size) * scale).toSize(), QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.scale(scale, scale);
    drawing.paint(painter, QRectF(QPointF(0, 0), QSizeF(drawing.size)));
    return picture;
}

QByteArray DrawingSvg(const Drawing &drawing)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(drawing.size);
    generator.setViewBox(QRect(QPoint(0, 0), drawing.size));
    generator.setTitle(drawing.title);
    QPainter painter(&generator);
    drawing.paint(painter, QRectF(QPointF(0, 0), QSizeF(drawing.size)));
    painter.end();
    return bytes;
}

Drawing PlotWidget::drawing() const
{
    return {size(), pictureTitle(),
            [this](QPainter &painter, const QRectF &area) { paintPlot(painter, area); }};
}

void PlotWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintPlot(painter, QRectF(rect()));
}

bool SaveBytes(Dialogs &dialogs, QWidget *parent, const QString &path, const QByteArray &bytes,
               const QString &what)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    dialogs.critical(parent, QStringLiteral("The %1 could not be saved to %2.\r%3")
                                 .arg(what, Quoted(QDir::toNativeSeparators(path)), file.errorString()));
    return false;
}

bool IsPictureName(Dialogs &dialogs, QWidget *parent, const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png") || suffix == QLatin1String("svg"))
        return true;
    dialogs.critical(parent, QStringLiteral("The picture could not be saved to %1.\rA picture is saved as "
                                            "PNG (.png) or SVG (.svg).")
                                 .arg(Quoted(QDir::toNativeSeparators(path))));
    return false;
}

bool SavePicture(Dialogs &dialogs, QWidget *parent, const QString &path, const Drawing &drawing)
{
    if (!IsPictureName(dialogs, parent, path))
        return false;
    QByteArray bytes;
    if (QFileInfo(path).suffix().toLower() == QLatin1String("svg")) {
        bytes = DrawingSvg(drawing);
    } else {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        DrawingImage(drawing, 2).save(&buffer, "PNG");
    }
    return SaveBytes(dialogs, parent, path, bytes, QStringLiteral("picture"));
}

}  // namespace corvane::ui
