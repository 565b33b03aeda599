#include "ui/methodstyle.h"

#include <string_view>

namespace corvane::ui {

QString GradientCaption(engine::ResultField gradient)
{
    const std::string_view caption = engine::resultInfo(gradient).caption;
    return QString::fromUtf8(caption.data(), qsizetype(caption.size()));
}

QString PatternCaption(engine::ResultField pattern)
{
    switch (pattern) {
    case engine::ResultField::patternBaker:
        return QStringLiteral("Baker");
    case engine::ResultField::patternTaitelDukler:
        return QStringLiteral("Taitel-Dukler");
    default:
        return QStringLiteral("Govier");
    }
}

QColor MethodColour(engine::ResultField method)
{
    using enum engine::ResultField;
    switch (method) {
    case dpVdiHorizontal:
        return {31, 119, 180};
    case dpVdiVertical:
        return {255, 127, 14};
    case dpDuklerNoSlip:
        return {44, 160, 44};
    case dpDuklerConstantSlip:
        return {214, 39, 40};
    case dpBeggsBrill:
    case holdupBeggsBrill:
        return {148, 103, 189};
    case dpLockhartMartinelli:
    case holdupLockhartMartinelli:
        return {140, 86, 75};
    case holdupHughmark:
        return {227, 119, 194};
    case holdupEaton:
        return {188, 189, 34};
    default:
        return {127, 127, 127};
    }
}

QColor GradientColour(std::size_t k)
{
    return MethodColour(engine::kGradients.at(k));
}

QColor PatternColour(const QString &name)
{
    if (name.startsWith(QLatin1String("Stratified")))
        return QColor(198, 219, 239);
    if (name.startsWith(QLatin1String("Wave")))
        return QColor(158, 202, 225);
    if (name.startsWith(QLatin1String("Slug")) || name.startsWith(QLatin1String("Intermit")))
        return QColor(253, 208, 162);
    if (name.startsWith(QLatin1String("Plug")))
        return QColor(254, 230, 160);
    if (name.startsWith(QLatin1String("Annular")))
        return QColor(199, 233, 192);
    if (name.startsWith(QLatin1String("Mist")))
        return QColor(229, 245, 224);
    if (name.startsWith(QLatin1String("Bubble")))
        return QColor(250, 205, 225);
    if (name.startsWith(QLatin1String("Foam")))
        return QColor(218, 218, 235);
    return QColor(225, 225, 225);
}

}  // namespace corvane::ui
