#include "ui/patternstrip.h"

#include <algorithm>

#include <QFontMetricsF>
#include <QPainter>

#include "ui/methodstyle.h"

namespace corvane::ui {

void PaintPatternStrip(QPainter &painter, const QRectF &band, std::span<const double> x,
                       std::span<const std::optional<std::string>> names, double end)
{
    const QFontMetricsF metrics(painter.font());
    const std::size_t n = std::min(x.size(), names.size());
    const auto edge = [&](std::size_t k) {
        if (k == 0)
            return band.left();
        if (k >= n)
            return end;
        return (x[k - 1] + x[k]) / 2;
    };
    std::size_t i = 0;
    while (i < n) {
        std::size_t j = i + 1;
        while (j < n && names[j] == names[i])
            ++j;
        const QRectF run(edge(i), band.top(), edge(j) - edge(i), band.height());
        const QString text = names[i] ? QString::fromStdString(*names[i]) : QStringLiteral("failed");
        painter.fillRect(run, names[i] ? PatternColour(text) : QColor(255, 214, 214));
        painter.setPen(Qt::black);
        if (metrics.horizontalAdvance(text) + 4 < run.width())
            painter.drawText(run, Qt::AlignCenter, text);
        i = j;
    }
}

double StripCaptionRoom(const QFontMetricsF &metrics, double least)
{
    double room = least;
    for (const engine::ResultField map : engine::kPatternResults)
        room = std::max(room, metrics.horizontalAdvance(PatternCaption(map)) + 8);
    return room;
}

void PaintPatternStrips(QPainter &painter, QRectF band, double gap, double captionLeft, double captionWidth,
                        std::span<const double> x, const StripNames &names, double end)
{
    for (const engine::ResultField map : engine::kPatternResults) {
        painter.setPen(Qt::black);
        painter.drawText(QRectF(captionLeft, band.top(), captionWidth, band.height()),
                         Qt::AlignRight | Qt::AlignVCenter, PatternCaption(map));
        PaintPatternStrip(painter, band, x, names(map), end);
        painter.setPen(QColor(150, 150, 150));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(band);
        band.translate(0, band.height() + gap);
    }
}

}  // namespace corvane::ui
