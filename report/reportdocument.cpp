/*
 * Lays out and renders the calculation report as a PDF. ReportLayout turns a ReportRequest into an
 * ordered list of pages, each a running header and a closure that paints the body; the closures
 * refer to the request and to the layout, so both must outlive the painting. RenderReport paints
 * every page into an in-memory buffer at 72 dpi, so a painter unit is a point, adding the header
 * rule and the "page N of M" footer around each body, and WriteReport writes the bytes to disk in
 * one atomic step. The drawing helpers share one convention: each takes a top-left point and a
 * width, draws with the painter's current font and returns the height used, so callers advance a
 * running y.
 */
#include "report/reportdocument.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

#include "charts/chartwindow.h"
#include "charts/mapdefinition.h"
#include "charts/mappicture.h"
#include "engine/casefields.h"
#include "fields/valuetext.h"
#include "matching/parityplot.h"
#include "profile/profileplot.h"
#include "project/atomicfile.h"
#include "report/methodsources.h"
#include "ui/methodstyle.h"
#include "units/numbertext.h"
#include "units/unitconvert.h"

namespace corvane::report {

namespace {

// An option's caption, as the Line Profile window lists it.
template <class T, std::size_t N> QString Caption(const std::array<profile::OptionName<T>, N> &names, T value)
{
    // The text comes from the profile's option table, so the report and the window show the same
    // caption for the same option value.
    const std::string_view caption = profile::OptionCaptionOf(names, value);
    return QString::fromUtf8(caption.data(), qsizetype(caption.size()));
}

// The page is laid out in points (1/72 in): the writer's resolution is set
// to 72 dots per inch, so a painter unit is a point.
constexpr int kPointsPerInch = 72;
constexpr qreal kMargin = 42;        // pt, about 15 mm
constexpr qreal kHeaderHeight = 22;  // pt, the running header
constexpr qreal kFooterHeight = 20;  // pt, "page N of M"
// Besides table rows, this height sets how many pipe rows fit on one sizing page.
constexpr qreal kRowHeight = 12.5;   // pt, one table row
constexpr qreal kBodyPointSize = 8.5;
constexpr qreal kHeadingPointSize = 11;
// The maps are drawn in design pixels (96 per inch) scaled to fit.
// Significant digits of a result's SI value and of a map point.
constexpr int kResultDigits = 6;

const QString kFontFamily = QStringLiteral("Liberation Sans");

QString fromView(std::string_view text)
{
    // The size is passed, so the view needs no terminating zero; the engine's texts are read as
    // UTF-8.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QFont bodyFont(bool bold = false)
{
    QFont font(kFontFamily);
    font.setPointSizeF(kBodyPointSize);
    font.setBold(bold);
    return font;
}

QFont headingFont()
{
    QFont font(kFontFamily);
    font.setPointSizeF(kHeadingPointSize);
    font.setBold(true);
    return font;
}

// The SI value as files and the command line write it, the shortest text
// that reads back to the same number; or, for a result, to `digits`
// significant digits, more than any method's accuracy.
QString siText(double value, std::string_view unit, int digits = 0)
{
    // NaN marks a missing value and gives an empty cell rather than the text "nan".
    if (std::isnan(value))
        return {};
    // With digits 6, 0.123456789 becomes "0.123457"; with digits 0 the text comes from
    // units::FormatNumber, as files write it.
    QString text =
        digits > 0 ? QString::number(value, 'g', digits) : QString::fromStdString(units::FormatNumber(value));
    // A value whose SI unit is "-" is written as a bare number, without a unit after it.
    if (unit != "-")
        text += QLatin1Char(' ') + fromView(unit);
    return text;
}

// What a field shows for the SI value `si`: the field's text, then its unit
// where the field shows a unit box.
QString shownText(const FieldLook &look, double si, const QString &unitWithoutBox = {})
{
    if (std::isnan(si))
        return {};
    // The SI value is converted into the unit the field shows and then written with the field's
    // own pattern, so the Shown column matches the window.
    const double value = units::UnitConvert(look.unit.toStdString(), si, "D");
    const QString text = fields::FormatWithPattern(value, look.pattern);
    // Without a unit box the caller's unit is used, "%" for the fractions ResultRows gives; with
    // neither, the number stands alone.
    const QString unit = look.unitShown ? look.unit : unitWithoutBox;
    return unit.isEmpty() ? text : text + QLatin1Char(' ') + unit;
}

QString resultCaption(const engine::ResultInfo &info)
{
    switch (info.kind) {
    case engine::ResultKind::gradient:
        return QStringLiteral("Gradient, ") + fromView(info.caption);
    case engine::ResultKind::holdup:
        return QStringLiteral("Holdup, ") + fromView(info.caption);
    case engine::ResultKind::fraction:
        return fromView(info.caption);
    case engine::ResultKind::density:
        return QStringLiteral("Density, ") + fromView(info.caption);
    case engine::ResultKind::pattern: {
        // "Taitel-Dukler (horizontal)": the map's name without the remark.
        const QString caption = fromView(info.caption);
        // "Taitel-Dukler (horizontal)" becomes "Pattern, Taitel-Dukler"; a caption without " (" is
        // kept whole, since left() of a negative count returns the entire string.
        return QStringLiteral("Pattern, ") + caption.left(caption.indexOf(QStringLiteral(" (")));
    }
    case engine::ResultKind::point:
        break;
    }
    // A map point has no prefix and, in resultDetail, no description.
    return fromView(info.caption);
}

QString resultDetail(const engine::ResultInfo &info)
{
    switch (info.kind) {
    case engine::ResultKind::gradient:
        return QStringLiteral("frictional pressure gradient");
    case engine::ResultKind::holdup:
        return QStringLiteral("liquid volume fraction, per cent");
    case engine::ResultKind::fraction:
        return QStringLiteral("no-slip liquid fraction, per cent");
    case engine::ResultKind::density:
        return QStringLiteral("mixture density from the holdup");
    case engine::ResultKind::pattern:
        return QStringLiteral("flow pattern on the map");
    case engine::ResultKind::point:
        break;
    }
    return {};
}

// ---- pages -------------------------------------------------------------

// One page of the document: its running header and what paints its body
// into the area between header and footer.
struct Page {
    QString header;
    // Called with the painter and the page's body rectangle; it may change pen, font and
    // transform, since RenderReport saves and restores around it.
    std::function<void(QPainter &, const QRectF &)> body;
};

// Writes `text` left-aligned in `box`, eliding nothing: a text wider than
// the box is wrapped by the caller's choice of box.
void drawCell(QPainter &painter, const QRectF &box, const QString &text, int flags = Qt::AlignLeft)
{
    // One line, vertically centred in the box; Qt draws a wider text beyond the box rather than
    // wrapping it.
    painter.drawText(box, flags | Qt::AlignVCenter | Qt::TextSingleLine, text);
}

struct Column {
    QString title;
    // In each table here the shares add up to 1, so the columns fill the table's width exactly.
    qreal width;  // share of the table's width
    int align = Qt::AlignLeft;
    // Only description columns elide; columns of numbers are never cut.
    bool elide = false;
};

// A table with a bold title row and rules; returns the height used.
qreal drawTable(QPainter &painter, QPointF at, qreal width, const std::vector<Column> &columns,
                const std::vector<QStringList> &rows)
{
    // A row with fewer cells than columns leaves the rest empty, since value() returns an empty
    // string past the end; extra cells are not drawn.
    const auto drawRow = [&](qreal y, const QStringList &cells) {
        qreal x = at.x();
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const qreal w = columns[c].width * width;
            // A description wider than its column is cut short; the values never are.
            QString text = cells.value(qsizetype(c));
            if (columns[c].elide)
                text = QFontMetricsF(painter.font()).elidedText(text, Qt::ElideRight, w - 4);
            // Each cell is inset 2 pt on both sides, so neighbouring texts keep 4 pt apart and
            // eliding aims at w − 4.
            drawCell(painter, QRectF(x + 2, y, w - 4, kRowHeight), text, columns[c].align);
            x += w;
        }
    };
    qreal y = at.y();
    painter.setFont(bodyFont(true));
    // A title of two lines ("Mean abs.\nerror (%)") keeps a column of
    // numbers narrow: the title row is as high as its tallest title.
    qsizetype titleLines = 1;
    for (const Column &column : columns)
        titleLines = std::max(titleLines, column.title.count(QLatin1Char('\n')) + 1);
    // Titles of one line each are drawn as an ordinary row of kRowHeight in the bold body font.
    if (titleLines == 1) {
        QStringList titles;
        for (const Column &column : columns)
            titles.append(column.title);
        drawRow(y, titles);
        y += kRowHeight;
    } else {
        // A title wider than its column sets the whole row smaller, never cut.
        QFont font = bodyFont(true);
        qreal scale = 1;
        for (const Column &column : columns)
            for (const QString &line : column.title.split(QLatin1Char('\n')))
                if (const qreal advance = QFontMetricsF(font).horizontalAdvance(line); advance > 0)
                    scale = std::min(scale, (column.width * width - 4) / advance);
        // The size never goes below 5.5 pt, however narrow the columns are.
        font.setPointSizeF(std::max(5.5, kBodyPointSize * scale));
        painter.setFont(font);
        // The row takes as many line spacings as the tallest title, plus 3 pt before the rule
        // under it.
        const qreal height = qreal(titleLines) * QFontMetricsF(font).lineSpacing() + 3;
        qreal x = at.x();
        for (const Column &column : columns) {
            const qreal w = column.width * width;
            // Bottom alignment makes a one-line title stand level with the last line of a two-line
            // one.
            painter.drawText(QRectF(x + 2, y, w - 4, height), column.align | Qt::AlignBottom, column.title);
            x += w;
        }
        painter.setFont(bodyFont(true));
        y += height;
    }
    // A darker rule closes the title row; each body row gets a lighter grey rule below it.
    painter.setPen(QPen(Qt::black, 0.6));
    painter.drawLine(QPointF(at.x(), y), QPointF(at.x() + width, y));
    painter.setFont(bodyFont());
    painter.setPen(QPen(QColor(0xd0, 0xd0, 0xd0), 0.4));
    for (const QStringList &cells : rows) {
        // The text is drawn in black and the pen then set back to grey for the rule under the row.
        painter.setPen(Qt::black);
        drawRow(y, cells);
        y += kRowHeight;
        painter.setPen(QPen(QColor(0xd0, 0xd0, 0xd0), 0.4));
        painter.drawLine(QPointF(at.x(), y), QPointF(at.x() + width, y));
    }
    painter.setPen(Qt::black);
    // The height covers the title row and every body row with its rule, so the caller can place
    // what follows directly below.
    return y - at.y();
}

qreal drawHeading(QPainter &painter, QPointF at, qreal width, const QString &text)
{
    painter.setFont(headingFont());
    const QFontMetricsF metrics(painter.font());
    // The 4 pt added to the font's height, and the 2 pt added to the return value, leave a small
    // gap before what follows.
    const qreal height = metrics.height() + 4;
    drawCell(painter, QRectF(at, QSizeF(width, height)), text);
    // The heading leaves the plain body font set, so a caller that draws text next needs no font
    // change.
    painter.setFont(bodyFont());
    return height + 2;
}

// Wrapped text; returns the height used.
qreal drawParagraph(QPainter &painter, QPointF at, qreal width, const QString &text)
{
    // The box is 10000 pt tall so wrapping never clips; the height returned is what the wrapped
    // text actually took.
    const QRectF box(at, QSizeF(width, 10000));
    QRectF used;
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text, &used);
    return used.height();
}

// The area between the running header and the foot of a page, in points.
QRectF bodyRect(const QPageSize &pageSize)
{
    // For A4, about 595 × 842 pt, the body starts at (42, 64) and is about 511 pt wide and 716 pt
    // tall.
    const QSizeF paper = pageSize.size(QPageSize::Point);
    return QRectF(kMargin, kMargin + kHeaderHeight, paper.width() - 2 * kMargin,
                  paper.height() - 2 * kMargin - kHeaderHeight - kFooterHeight);
}

class ReportLayout {
public:
    // The two map pictures are built once per layout with the body font and reused for the map
    // pages of every line.
    explicit ReportLayout(const ReportRequest &request)
        : m_request(request), m_baker(charts::bakerMap(), bodyFont()),
          m_govier(charts::govierMap(), bodyFont())
    {}

    // Each line gives its pages in the order line page, maps page, sizing pages and profile page;
    // then the comparison pages and the sources page follow, each only when its section is asked
    // for.
    std::vector<Page> pages() const
    {
        std::vector<Page> pages;
        for (const ReportLine &line : m_request.lines) {
            if (m_request.sections.line)
                pages.push_back({line.name, [this, &line](QPainter &p, const QRectF &body) {
                                     paintLinePage(p, body, line);
                                 }});
            if (m_request.sections.maps)
                pages.push_back({line.name, [this, &line](QPainter &p, const QRectF &body) {
                                     paintMapsPage(p, body, line);
                                 }});
            if (m_request.sections.sizing)
                addSizingPages(pages, line);
            // A line with its own profile settings uses them; otherwise the request's shared
            // settings apply, and an empty route gives no profile page.
            const ProfileSettings &route = line.profile ? *line.profile : m_request.profile;
            if (m_request.sections.profile && !route.route.empty()) {
                // The march runs here, while the pages are listed, not while they are painted; the
                // shared pointer keeps the result alive in every copy of the closure.
                auto marched = std::make_shared<profile::LineProfile>(
                    profile::CalculateProfile(line.inputs, route.route, route.options));
                pages.push_back({line.name, [this, &line, &route, marched](QPainter &p, const QRectF &body) {
                                     paintProfile(p, body, line, route, *marched);
                                 }});
            }
        }
        if (m_request.sections.comparison)
            addComparisonPages(pages);
        if (m_request.sections.sources)
            pages.push_back({QStringLiteral("Method sources"),
                             [this](QPainter &p, const QRectF &body) { paintSources(p, body); }});
        return pages;
    }

private:
    // The title block, naming the line when there is one.
    qreal paintTitleBlock(QPainter &painter, const QRectF &body, const std::optional<QString> &line) const
    {
        // The file shows as "unsaved" when the project has no file name, as the footer also does.
        const TitleBlock &title = m_request.title;
        const QString file = title.projectFile.isEmpty() ? QStringLiteral("unsaved") : title.projectFile;
        // A default QLocale follows the program's locale, so the date and time are written in its
        // long format.
        const QLocale locale;
        std::vector<std::pair<QString, QString>> rows = {
            {QStringLiteral("Project file"), file},
            {QStringLiteral("Date and time"), locale.toString(title.made, QLocale::LongFormat)},
            {QStringLiteral("Program"), title.program},
            {QStringLiteral("Prepared by"), title.preparedBy},
            {QStringLiteral("Checked by"), title.checkedBy},
        };
        // The line's name goes in as the second row, directly below the project file.
        if (line)
            rows.insert(rows.begin() + 1, {QStringLiteral("Line"), *line});
        qreal y = body.top();
        y +=
            drawHeading(painter, QPointF(body.left(), y), body.width(), QStringLiteral("Calculation report"));
        const qreal top = y;
        const qreal labelWidth = 90;
        for (const auto &[label, value] : rows) {
            painter.setFont(bodyFont(true));
            drawCell(painter, QRectF(body.left() + 4, y, labelWidth, kRowHeight), label);
            painter.setFont(bodyFont());
            drawCell(painter,
                     QRectF(body.left() + 4 + labelWidth, y, body.width() - labelWidth - 8, kRowHeight),
                     value);
            y += kRowHeight;
        }
        painter.setFont(bodyFont(true));
        drawCell(painter, QRectF(body.left() + 4, y, labelWidth, kRowHeight), QStringLiteral("Note"));
        painter.setFont(bodyFont());
        // The note is at least one row high even when empty; the 1.5 pt drop sets its first line
        // level with the label.
        const qreal noteHeight =
            std::max(kRowHeight, drawParagraph(painter, QPointF(body.left() + 4 + labelWidth, y + 1.5),
                                               body.width() - labelWidth - 8, title.note));
        y += noteHeight + 3;
        painter.setPen(QPen(Qt::black, 0.8));
        // The frame starts 2 pt above the first row and ends below the note, enclosing every row.
        painter.drawRect(QRectF(body.left(), top - 2, body.width(), y - top + 2));
        // The returned height includes 8 pt of space below the frame.
        return y - body.top() + 8;
    }

    void paintLinePage(QPainter &painter, const QRectF &body, const ReportLine &line) const
    {
        qreal y = body.top() + paintTitleBlock(painter, body, line.name);
        // Shares 0.26, 0.32, 0.21 and 0.21 add up to 1; both tables use the same columns, so
        // inputs and results line up.
        const std::vector<Column> columns = {{QStringLiteral("Field"), 0.26, Qt::AlignLeft, true},
                                             {QStringLiteral("What it is"), 0.32, Qt::AlignLeft, true},
                                             {QStringLiteral("Shown"), 0.21, Qt::AlignRight},
                                             {QStringLiteral("SI"), 0.21, Qt::AlignRight}};
        const auto tableRows = [](const std::vector<ValueRow> &rows) {
            std::vector<QStringList> cells;
            for (const ValueRow &row : rows)
                cells.push_back({row.caption, row.detail, row.shown, row.si});
            return cells;
        };
        y += drawHeading(painter, QPointF(body.left(), y), body.width(), QStringLiteral("Inputs"));
        y += drawTable(painter, QPointF(body.left(), y), body.width(), columns,
                       tableRows(InputRows(line, m_request.looks)));
        y += 8;
        y += drawHeading(painter, QPointF(body.left(), y), body.width(), QStringLiteral("Results"));
        y += drawTable(painter, QPointF(body.left(), y), body.width(), columns,
                       tableRows(ResultRows(line, m_request.looks)));
        y += 8;
        painter.setFont(bodyFont(true));
        // An empty failure text means the calculation ran through; otherwise the step number, 0
        // when the results name none, comes before the failure text.
        if (line.failure.isEmpty()) {
            drawParagraph(painter, QPointF(body.left(), y), body.width(),
                          QStringLiteral("Every step of the calculation completed."));
        } else {
            y += drawParagraph(painter, QPointF(body.left(), y), body.width(),
                               QStringLiteral("The calculation stopped at step %1:")
                                   .arg(line.results.failedStep.value_or(0)));
            painter.setFont(bodyFont());
            drawParagraph(painter, QPointF(body.left(), y), body.width(), line.failure);
        }
        painter.setFont(bodyFont());
    }

    void paintMap(QPainter &painter, const QRectF &area, const charts::MapPicture &picture,
                  std::optional<engine::MapPoint> point, const std::optional<std::string> &pattern) const
    {
        qreal y = area.top();
        y += drawHeading(painter, QPointF(area.left(), y), area.width(), picture.map().caption);
        painter.setFont(bodyFont());
        const charts::MapDefinition &map = picture.map();
        QString where;
        // The coordinates are written to six significant digits with the map's own symbols and y
        // unit; the pattern part is left empty when there is none.
        if (point)
            where = QStringLiteral("Operating point: %1 = %2, %3 = %4%5; pattern: %6")
                        .arg(map.xSymbol, QString::number(point->x, 'g', kResultDigits), map.ySymbol,
                             QString::number(point->y, 'g', kResultDigits), map.yUnit,
                             pattern ? QString::fromStdString(*pattern) : QString());
        else
            where = QStringLiteral("No operating point: the calculation did not reach this map.");
        y += drawParagraph(painter, QPointF(area.left(), y), area.width(), where) + 4;

        const QSizeF design = charts::ChartClientPixels();
        const QRectF room(area.left(), y, area.width(), area.bottom() - y);
        // The chart is scaled uniformly to fit both ways: a room of 500 × 300 pt and a design of
        // 1000 × 500 give min(0.5, 0.6) = 0.5, so the width limits.
        const qreal scale = std::min(room.width() / design.width(), room.height() / design.height());
        painter.save();
        // The chart is centred across the room and kept at its top.
        painter.translate(room.left() + (room.width() - design.width() * scale) / 2, room.top());
        painter.scale(scale, scale);
        // The clip is set in design units, after scaling, so the chart cannot paint outside its
        // own area.
        painter.setClipRect(QRectF(QPointF(0, 0), design));
        charts::PaintChart(painter, picture, {}, point);
        painter.restore();
        painter.setPen(QPen(Qt::black, 0.5));
        // The frame is drawn after the restore, in page points, round the same rectangle the
        // scaled chart took.
        painter.drawRect(QRectF(room.left() + (room.width() - design.width() * scale) / 2, room.top(),
                                design.width() * scale, design.height() * scale));
    }

    void paintMapsPage(QPainter &painter, const QRectF &body, const ReportLine &line) const
    {
        // The body is split into two equal halves with 12 pt between them, the first map above the
        // second.
        const qreal half = (body.height() - 12) / 2;
        paintMap(painter, QRectF(body.left(), body.top(), body.width(), half), m_baker,
                 line.results.bakerPoint, line.results.patternBaker);
        paintMap(painter, QRectF(body.left(), body.top() + half + 12, body.width(), half), m_govier,
                 line.results.govierPoint, line.results.patternGovier);
    }

    void paintSources(QPainter &painter, const QRectF &body) const
    {
        qreal y = body.top();
        y += drawHeading(painter, QPointF(body.left(), y), body.width(), QStringLiteral("Method sources"));
        painter.setFont(bodyFont());
        y += drawParagraph(
                 painter, QPointF(body.left(), y), body.width(),
                 QStringLiteral("The methods of the calculation and their sources, as the user guide "
                                "(\"The methods\") gives them.")) +
             6;
        QString lastMethod;
        for (const MethodSource &source : MethodSources()) {
            // A section with several anchors yields one entry per anchor, all with the same
            // heading and citation; skipping a repeated heading lists such a section once.
            if (source.method == lastMethod)
                continue;
            lastMethod = source.method;
            painter.setFont(bodyFont(true));
            y += drawParagraph(painter, QPointF(body.left(), y), body.width(), source.method);
            painter.setFont(bodyFont());
            y += drawParagraph(painter, QPointF(body.left() + 12, y), body.width() - 12, source.citation) + 5;
        }
    }

    // The sizing table of `line`, as many pages as its rows need; the
    // criteria and the smallest pipe that meets them head the first.
    void addSizingPages(std::vector<Page> &pages, const ReportLine &line) const
    {
        const SizingSettings &settings = m_request.sizing;
        // The sizing table is computed here, once per line, and shared by the closures of all its
        // pages.
        auto rows = std::make_shared<std::vector<sizing::SizingRow>>(
            sizing::SizeLine(line.inputs, settings.pipes, settings.erosionalC));
        // The index of the smallest row that meets the criteria, if any; every page gets it to
        // mark that row.
        const std::optional<std::size_t> smallest = sizing::SmallestMeeting(*rows, settings.criteria);
        // The body is worked out from the page size just as RenderReport does, so the row count
        // matches the area each page is painted in.
        const QRectF body = bodyRect(QPageSize(m_request.pageSize));
        const qreal headRoom = 110;  // pt, the heading and the criteria on the first page
        // The first page's heading room is kept on every page, and one row is taken off for the
        // title row: on A4, (716 − 110) / 12.5 = 48.5, floored to 48, minus 1 gives 47 rows per
        // page.
        const auto perPage =
            std::size_t(std::max(1.0, std::floor((body.height() - headRoom) / kRowHeight) - 1));
        // At least one page is added even with no rows, so the criteria and the verdict still
        // appear; 100 rows give pages starting at rows 0, 47 and 94.
        for (std::size_t first = 0; first < std::max<std::size_t>(rows->size(), 1); first += perPage) {
            const std::size_t last = std::min(rows->size(), first + perPage);
            // The closure copies the row range and the smallest index, and shares the rows through
            // the pointer.
            pages.push_back({line.name, [this, rows, first, last, smallest](QPainter &p, const QRectF &area) {
                                 paintSizing(p, area, *rows, first, last, smallest);
                             }});
        }
    }

    void paintSizing(QPainter &painter, const QRectF &body, const std::vector<sizing::SizingRow> &rows,
                     std::size_t first, std::size_t last, std::optional<std::size_t> smallest) const
    {
        const sizing::Criteria &criteria = m_request.sizing.criteria;
        qreal y = body.top();
        y += drawHeading(painter, QPointF(body.left(), y), body.width(),
                         first == 0 ? QStringLiteral("Line sizing")
                                    : QStringLiteral("Line sizing (continued)"));
        painter.setFont(bodyFont());
        // Only the first page carries the criteria and the verdict; later pages go straight to the
        // table.
        if (first == 0) {
            QStringList limits;
            // The criterion's gradient is one named method when the criteria name one, otherwise
            // the largest of the six.
            const QString gradientOf = criteria.method
                                           ? fromView(engine::resultInfo(*criteria.method).caption)
                                           : QStringLiteral("the largest of the six methods");
            if (criteria.maxGradient)
                limits << QStringLiteral("gradient (%1) at most %2 Pa/m")
                              .arg(gradientOf, QString::number(*criteria.maxGradient, 'g', kResultDigits));
            if (criteria.maxErosionalRatio)
                limits << QStringLiteral("Vm/Ve at most %1 (API RP 14E, C = %2)")
                              .arg(QString::number(*criteria.maxErosionalRatio, 'g', kResultDigits),
                                   QString::number(m_request.sizing.erosionalC, 'g', kResultDigits));
            if (criteria.minMixtureVelocity)
                limits << QStringLiteral("Vm at least %1 m/s")
                              .arg(QString::number(*criteria.minMixtureVelocity, 'g', kResultDigits));
            // The smallest pipe is named by its NPS and schedule and its internal diameter in
            // millimetres: 0.10226 m is written "102.26".
            const QString verdict =
                smallest ? QStringLiteral("Smallest pipe that meets them: %1 %2, internal diameter %3 mm.")
                               .arg(QString::fromStdString(rows[*smallest].pipe.nps),
                                    QString::fromStdString(rows[*smallest].pipe.schedule),
                                    QString::number(rows[*smallest].pipe.innerDiameter * 1000, 'f', 2))
                         : QStringLiteral("No standard pipe meets them.");
            y += drawParagraph(
                     painter, QPointF(body.left(), y), body.width(),
                     QStringLiteral("The line in every standard pipe of the pipe-size table, all else "
                                    "as given. Criteria: %1. %2")
                         .arg(limits.isEmpty() ? QStringLiteral("none") : limits.join(QStringLiteral("; ")),
                              verdict)) +
                 6;
        }
        // The shares add up to 1; the diameter, gradient, velocity and ratio columns are
        // right-aligned.
        const std::vector<Column> columns = {{QStringLiteral("NPS, in"), 0.09, Qt::AlignRight},
                                             {QStringLiteral("Schedule"), 0.11},
                                             {QStringLiteral("ID, mm"), 0.11, Qt::AlignRight},
                                             {QStringLiteral("Gradient, Pa/m"), 0.16, Qt::AlignRight},
                                             {QStringLiteral("Vm, m/s"), 0.12, Qt::AlignRight},
                                             {QStringLiteral("Ve, m/s"), 0.12, Qt::AlignRight},
                                             {QStringLiteral("Vm/Ve"), 0.11, Qt::AlignRight},
                                             {QStringLiteral("Meets"), 0.18}};
        // Four significant digits unless told otherwise; a missing value gives an empty cell.
        const auto number = [](const std::optional<double> &value, char format = 'g', int digits = 4) {
            return value ? QString::number(*value, format, digits) : QString();
        };
        std::vector<QStringList> cells;
        for (std::size_t i = first; i < last; ++i) {
            const sizing::SizingRow &row = rows[i];
            const bool meets = sizing::MeetsCriteria(row.c, criteria);
            // The smallest meeting pipe is marked "yes, the smallest"; other rows say whether they
            // meet the criteria themselves.
            cells.push_back({QString::fromStdString(row.pipe.nps), QString::fromStdString(row.pipe.schedule),
                             QString::number(row.pipe.innerDiameter * 1000, 'f', 2),
                             number(sizing::CriterionGradient(row.c.results, criteria.method)),
                             number(row.c.mixtureVelocity), number(row.c.erosionalVelocity),
                             number(row.c.erosionalRatio, 'f', 3),
                             smallest == i ? QStringLiteral("yes, the smallest")
                             : meets       ? QStringLiteral("yes")
                                           : QStringLiteral("no")});
        }
        drawTable(painter, QPointF(body.left(), y), body.width(), columns, cells);
    }

    // The profile: the settings, the plot the Line Profile window draws, and
    // per method the inlet and outlet pressures and the drop by its parts, in
    // the unit the line's pressure shows.
    void paintProfile(QPainter &painter, const QRectF &body, const ReportLine &line,
                      const ProfileSettings &settings, const profile::LineProfile &marched) const
    {
        qreal y = body.top();
        y += drawHeading(painter, QPointF(body.left(), y), body.width(), QStringLiteral("Line profile"));
        painter.setFont(bodyFont());
        // The route's length is the distance of its last point, or zero for an empty route.
        const double length = settings.route.empty() ? 0 : settings.route.back().distance;
        // With an outlet gauge pressure set the march runs backward from it; otherwise it runs
        // forward from the line's inlet gauge pressure.
        const QString direction =
            settings.options.outletGaugePressure
                ? QStringLiteral("backward from the outlet gauge pressure %1 Pa")
                      .arg(QString::number(*settings.options.outletGaugePressure, 'g', kResultDigits))
                : QStringLiteral("forward from the line's gauge pressure at the inlet");
        // LineProblem gives a text about the line and the options; an empty text adds nothing to
        // the paragraph.
        const QString problem = QString::fromStdString(profile::LineProblem(line.inputs, settings.options));
        // The multipliers the march ran with, where a calibration set any.
        QStringList multipliers;
        for (std::size_t m = 0; m < profile::kMethodCount; ++m) {
            const profile::Multipliers &c = settings.options.multipliers[m];
            // A method is listed only when a multiplier differs from 1, so an uncalibrated run
            // reads "no calibration applied".
            if (c.friction != 1 || c.head != 1)
                multipliers << QStringLiteral("%1 c_F %2, c_H %3")
                                   .arg(ui::GradientCaption(engine::kGradients[m]))
                                   .arg(QString::number(c.friction, 'g', kResultDigits))
                                   .arg(QString::number(c.head, 'g', kResultDigits));
        }
        const QString calibration = multipliers.isEmpty()
                                        ? QStringLiteral("no calibration applied")
                                        : QStringLiteral("calibrated, the friction and head multipliers: ") +
                                              multipliers.join(QStringLiteral("; "));
        y +=
            drawParagraph(
                painter, QPointF(body.left(), y), body.width(),
                QStringLiteral("Route %1: %2 points, %3 long. Marched %4; head holdup: %5; acceleration: %6; "
                               "pressures to %7 Pa; %8. %9")
                    .arg(settings.routeName.isEmpty() ? QStringLiteral("(unnamed)") : settings.routeName)
                    .arg(settings.route.size())
                    .arg(QString::fromStdString(profile::FormatDistance(length)), direction,
                         Caption(profile::kHeadHoldupNames, settings.options.model.headHoldup),
                         Caption(profile::kAccelerationNames, settings.options.model.acceleration),
                         QString::number(settings.options.tolerance, 'g', kResultDigits), calibration,
                         QString::fromUtf8(profile::kAssumptions.data(),
                                           qsizetype(profile::kAssumptions.size())) +
                             (problem.isEmpty() ? QString() : QLatin1Char(' ') + problem))) +
            6;

        const FieldLook &pressureLook = m_request.looks[2];  // QuantBox1(2), the gauge pressure
        // Without a unit on the pressure field the table is in Pa.
        const QString unit = pressureLook.unit.isEmpty() ? QStringLiteral("Pa") : pressureLook.unit;
        // A missing value gives an empty cell; without a field unit the value stays in Pa at six
        // digits, otherwise it is converted and written with the field's pattern.
        const auto pressure = [&](std::optional<double> pa) {
            if (!pa || pressureLook.unit.isEmpty())
                return pa ? QString::number(*pa, 'g', kResultDigits) : QString();
            return fields::FormatWithPattern(units::UnitConvert(unit.toStdString(), *pa, "D"),
                                             pressureLook.pattern);
        };
        // The shares add up to 1; the Stopped column holds the method's failure text and is elided
        // when long.
        const std::vector<Column> columns = {{QStringLiteral("Method"), 0.2, Qt::AlignLeft, true},
                                             {QStringLiteral("Inlet"), 0.12, Qt::AlignRight},
                                             {QStringLiteral("Outlet"), 0.12, Qt::AlignRight},
                                             {QStringLiteral("Friction"), 0.11, Qt::AlignRight},
                                             {QStringLiteral("Elevation"), 0.11, Qt::AlignRight},
                                             {QStringLiteral("Acceleration"), 0.12, Qt::AlignRight},
                                             {QStringLiteral("Stopped"), 0.22, Qt::AlignLeft, true}};
        std::vector<QStringList> cells;
        for (const profile::MethodProfile &method : marched.methods)
            cells.push_back({fromView(engine::resultInfo(method.method).caption),
                             pressure(method.inletGaugePressure), pressure(method.outletGaugePressure),
                             pressure(method.frictionDrop), pressure(method.elevationDrop),
                             pressure(method.accelerationDrop), QString::fromStdString(method.failure)});
        y += drawParagraph(painter, QPointF(body.left(), y), body.width(),
                           QStringLiteral("Gauge pressures and the drop by its parts, in %1:").arg(unit));
        y += drawTable(painter, QPointF(body.left(), y), body.width(), columns, cells) + 10;

        profile::ProfilePlot plot;
        plot.setUnits({unit, QStringLiteral("m"), QStringLiteral("m")});
        plot.setProfile(marched, settings.route);
        // The plot takes the rest of the body below the table, and is never given less than 100 pt
        // of height.
        const QRectF area(body.left(), y, body.width(), std::max<qreal>(body.bottom() - y, 100));
        painter.save();
        plot.paintPlot(painter, area);
        painter.restore();
    }

    // The comparison with measurements: a page for the gradients when the
    // data has measured gradients, one for the holdups when it has measured
    // holdups (a file with neither was refused by its reader).
    void addComparisonPages(std::vector<Page> &pages) const
    {
        const ComparisonSettings &settings = m_request.comparison;
        auto compared =
            std::make_shared<matching::Comparison>(matching::Compare(settings.data, settings.options));
        const QString header = QStringLiteral("Comparison with measurements");
        // The gradient page is added when the data has gradients, or when it has neither gradients
        // nor holdups; the holdup page only when it has holdups.
        if (settings.data.hasGradient || !settings.data.hasHoldup)
            pages.push_back({header, [this, compared](QPainter &p, const QRectF &body) {
                                 paintComparison(p, body, *compared, true);
                             }});
        if (settings.data.hasHoldup)
            pages.push_back({header, [this, compared](QPainter &p, const QRectF &body) {
                                 paintComparison(p, body, *compared, false);
                             }});
    }

    // The settings, the statistics as the Compare with Measurements window
    // shows them (the same captions, order and digits) and the window's
    // parity plot, for the gradients or for the holdups.
    void paintComparison(QPainter &painter, const QRectF &body, const matching::Comparison &compared,
                         bool gradient) const
    {
        const ComparisonSettings &settings = m_request.comparison;
        const matching::MeasuredData &data = settings.data;
        qreal y = body.top();
        // Without the line pages to carry it, the first page carries the title block.
        const bool first = gradient || !data.hasGradient;
        // The first comparison page is the gradient page or, without gradients, the holdup page;
        // it carries the title block only when no line page carries one.
        if (first && (!m_request.sections.line || m_request.lines.empty()))
            y += paintTitleBlock(painter, body, std::nullopt);
        y += drawHeading(painter, QPointF(body.left(), y), body.width(),
                         gradient ? QStringLiteral("Comparison with measurements: pressure gradient")
                                  : QStringLiteral("Comparison with measurements: liquid holdup"));
        painter.setFont(bodyFont());

        // Counts the points that have a measured gradient and those that have a measured holdup; a
        // point can have both.
        std::size_t withGradient = 0;
        std::size_t withHoldup = 0;
        for (const matching::MeasuredPoint &point : data.points) {
            withGradient += point.gradient.has_value();
            withHoldup += point.holdup.has_value();
        }
        const bool byFactor = settings.options.rank == matching::RankBy::relativePerformanceFactor;
        const QString rankedBy =
            byFactor ? QStringLiteral("Relative performance factor") : QStringLiteral("Mean absolute error");
        QString text =
            QStringLiteral("Data file %1: %2 points, %3 with a measured gradient, %4 with a measured holdup.")
                .arg(settings.dataName.isEmpty() ? QStringLiteral("(unnamed)") : settings.dataName)
                .arg(data.points.size())
                .arg(withGradient)
                .arg(withHoldup);
        if (gradient)
            text += settings.options.frictional
                        ? QStringLiteral(" Compared: the frictional gradient G_f alone.")
                        : QStringLiteral(" Compared: the total gradient (G_f + ρ_H g sin θ)/(1 − E_k); head "
                                         "holdup: %1; acceleration: %2.")
                              .arg(Caption(profile::kHeadHoldupNames, settings.options.model.headHoldup),
                                   Caption(profile::kAccelerationNames, settings.options.model.acceleration));
        text += QStringLiteral(" Ranked by: %1. Errors are (predicted − measured)/measured in per cent, "
                               "differences predicted − measured in %2; the statistics and the relative "
                               "performance factor as Ansari et al. (1994) define them.")
                    .arg(rankedBy.toLower(), gradient ? QStringLiteral("Pa/m") : QStringLiteral("fraction"));
        y += drawParagraph(painter, QPointF(body.left(), y), body.width(), text) + 4;

        // The statistics in the window's ranking: the gradients as the
        // comparison ranked them, the holdups ranked here as the window does.
        std::vector<matching::MethodStatistics> shown;
        // The gradients come already ranked from the comparison; the holdups are ranked here by
        // the same rule, Rank giving the indices in rank order.
        if (gradient) {
            shown = compared.gradients;
        } else {
            std::vector<matching::Statistics> stats;
            for (const matching::MethodStatistics &m : compared.holdups)
                stats.push_back(m.stats);
            for (const std::size_t k : matching::Rank(stats, settings.options.rank))
                shown.push_back(compared.holdups[k]);
        }
        // What the window's note under its table says.
        std::size_t failedAnywhere = 0;
        // Counts the methods that failed at one point or more, not the failed points.
        for (const matching::MethodStatistics &m : shown)
            failedAnywhere += m.stats.failed > 0;
        QString note;
        if (!shown.empty() && gradient) {
            // The gradient statistics use the points every method predicts, so the first method's
            // n is the common count: 50 measured points with n = 46 make the note speak of 4
            // points left out.
            const std::size_t common = shown.front().stats.n;
            note = QStringLiteral(
                       "The six are compared on the %1 of %2 measured points that every method predicts.")
                       .arg(common)
                       .arg(withGradient);
            if (withGradient > common)
                note += QStringLiteral(" %1 method(s) failed somewhere: the %2 point(s) where one failed are "
                                       "left out for all, so that no method is ranked on the easy points "
                                       "alone.")
                            .arg(failedAnywhere)
                            .arg(withGradient - common);
        } else if (!shown.empty()) {
            note = QStringLiteral("Each holdup is compared on the points where it was predicted.");
            if (failedAnywhere > 0)
                note += QStringLiteral(" %1 method(s) failed at some points.").arg(failedAnywhere);
        }
        if (!note.isEmpty())
            y += drawParagraph(painter, QPointF(body.left(), y), body.width(), note) + 4;

        const QString unit = gradient ? QStringLiteral("Pa/m") : QStringLiteral("fraction");
        const auto methodCaption = [](engine::ResultField method) {
            return engine::resultInfo(method).kind == engine::ResultKind::gradient
                       ? ui::GradientCaption(method)
                       : fromView(engine::resultInfo(method).caption);
        };
        // A statistic as the window's table writes it: 3 significant digits,
        // the fit factor 4, a dash for none.
        const auto statistic = [](const std::optional<double> &v, int digits = 3) {
            // A missing statistic shows as a dash rather than an empty cell.
            return v ? QString::number(*v, 'g', digits) : QStringLiteral("–");
        };
        std::vector<QStringList> mainRows;
        std::vector<QStringList> more;
        // Each method gives one row to each of the two tables, with the same caption and rank, so
        // the tables read side by side.
        for (std::size_t place = 0; place < shown.size(); ++place) {
            const matching::MethodStatistics &m = shown[place];
            const matching::Statistics &s = m.stats;
            const QString method =
                methodCaption(m.method) + (s.failed > 0 ? QStringLiteral(" (failed)") : QString());
            mainRows.push_back({method, QString::number(place + 1), QString::number(s.n),
                                QString::number(s.failed), statistic(s.meanError), statistic(s.meanAbsError),
                                statistic(s.stdError), statistic(s.meanDifference),
                                statistic(s.meanAbsDifference), statistic(s.stdDifference),
                                statistic(s.relativePerformanceFactor)});
            more.push_back({method, QString::number(place + 1), statistic(s.rmsError), statistic(s.within10),
                            statistic(s.within20), statistic(s.within30), statistic(s.fitFactor, 4)});
        }
        // Seven statistic columns share 0.6 of the width, about 0.086 each; with 0.22, 0.06, 0.05
        // and 0.07 for the first four columns the main table fills exactly 1.
        const qreal stat = 0.6 / 7;
        const std::vector<Column> mainColumns = {
            {QStringLiteral("Method"), 0.22, Qt::AlignLeft, true},
            {QStringLiteral("Rank"), 0.06, Qt::AlignRight},
            {QStringLiteral("n"), 0.05, Qt::AlignRight},
            {QStringLiteral("Failed"), 0.07, Qt::AlignRight},
            {QStringLiteral("Mean\nerror (%)"), stat, Qt::AlignRight},
            {QStringLiteral("Mean abs.\nerror (%)"), stat, Qt::AlignRight},
            {QStringLiteral("Std. dev.\n(%)"), stat, Qt::AlignRight},
            {QStringLiteral("Mean diff.\n(%1)").arg(unit), stat, Qt::AlignRight},
            {QStringLiteral("Mean abs.\ndiff. (%1)").arg(unit), stat, Qt::AlignRight},
            {QStringLiteral("Std. dev.\ndiff. (%1)").arg(unit), stat, Qt::AlignRight},
            {QStringLiteral("Perf.\nfactor"), stat, Qt::AlignRight}};
        y += drawTable(painter, QPointF(body.left(), y), body.width(), mainColumns, mainRows) + 6;
        // The blank last column takes the rest, 1 − 0.28 − 5 × 0.6/7, so this table spans the full
        // width and its statistic columns keep the same width as the main table's.
        const std::vector<Column> moreColumns = {{QStringLiteral("Method"), 0.22, Qt::AlignLeft, true},
                                                 {QStringLiteral("Rank"), 0.06, Qt::AlignRight},
                                                 {QStringLiteral("RMS\nerror (%)"), stat, Qt::AlignRight},
                                                 {QStringLiteral("Within\n10 %"), stat, Qt::AlignRight},
                                                 {QStringLiteral("Within\n20 %"), stat, Qt::AlignRight},
                                                 {QStringLiteral("Within\n30 %"), stat, Qt::AlignRight},
                                                 {QStringLiteral("Fit\nfactor"), stat, Qt::AlignRight},
                                                 {QString(), 1 - 0.28 - 5 * stat}};
        y += drawTable(painter, QPointF(body.left(), y), body.width(), moreColumns, more) + 10;

        // The parity plot as the window draws it for all points.
        std::vector<std::optional<double>> measured;
        // Every point is passed, with a missing measurement kept as empty, so the measured values
        // stay aligned with each point's predictions.
        for (const matching::MeasuredPoint &point : data.points)
            measured.push_back(gradient ? point.gradient : point.holdup);
        std::vector<matching::ParitySeries> series;
        const std::size_t methods =
            gradient ? matching::kGradientMethods.size() : matching::kHoldupMethods.size();
        // One series per method, in the order of the method list, each coloured as the method is
        // elsewhere in the program.
        for (std::size_t m = 0; m < methods; ++m) {
            const engine::ResultField method =
                gradient ? matching::kGradientMethods[m] : matching::kHoldupMethods[m];
            matching::ParitySeries s;
            s.caption = methodCaption(method);
            s.colour = ui::MethodColour(method);
            for (const matching::PointPrediction &p : compared.predictions)
                s.predicted.push_back(gradient ? p.gradients[m] : p.holdups[m]);
            series.push_back(std::move(s));
        }
        matching::ParityPlot plot;
        plot.setData(
            std::move(measured), std::move(series),
            gradient ? QStringLiteral("gradient (Pa/m)") : QStringLiteral("holdup (fraction)"),
            QStringLiteral("%1, %2").arg(settings.dataName, !gradient ? QStringLiteral("liquid holdup")
                                                            : settings.options.frictional
                                                                ? QStringLiteral("frictional gradient")
                                                                : QStringLiteral("total gradient")));
        // The plot takes the rest of the body, and is never given less than 120 pt of height.
        const QRectF area(body.left(), y, body.width(), std::max<qreal>(body.bottom() - y, 120));
        painter.save();
        plot.paintPlot(painter, area);
        painter.restore();
    }

    // Held by reference: the request must outlive the layout and every page closure it hands out.
    const ReportRequest &m_request;
    charts::MapPicture m_baker;
    charts::MapPicture m_govier;
};

}  // namespace

std::optional<Sections> ParseSections(const QString &list)
{
    // Every section starts off; only the named ones are turned on.
    Sections sections{false, false, false, false, false, false};
    const QStringList names = list.split(QLatin1Char(','));
    QStringList seen;
    for (const QString &raw : names) {
        const QString name = raw.trimmed();
        // A name given twice refuses the whole list: "line,maps,line" gives no sections.
        if (seen.contains(name))
            return std::nullopt;
        seen.append(name);
        if (name == QLatin1String("line"))
            sections.line = true;
        else if (name == QLatin1String("maps"))
            sections.maps = true;
        else if (name == QLatin1String("sources"))
            sections.sources = true;
        else if (name == QLatin1String("sizing"))
            sections.sizing = true;
        else if (name == QLatin1String("profile"))
            sections.profile = true;
        else if (name == QLatin1String("comparison"))
            sections.comparison = true;
        else
            return std::nullopt;
    }
    return sections;
}

QPageSize::PageSizeId PageSizeFor(const QLocale &locale)
{
    // The territories whose paper is Letter (glibc's LC_PAPER agrees).
    switch (locale.territory()) {
    case QLocale::UnitedStates:
    case QLocale::Canada:
    case QLocale::Mexico:
    case QLocale::Chile:
    case QLocale::Colombia:
    case QLocale::CostaRica:
    case QLocale::Guatemala:
    case QLocale::Nicaragua:
    case QLocale::Panama:
    case QLocale::Philippines:
    case QLocale::PuertoRico:
    case QLocale::ElSalvador:
    case QLocale::Venezuela:
    case QLocale::DominicanRepublic:
        return QPageSize::Letter;
    // Every territory not listed above gets A4.
    default:
        return QPageSize::A4;
    }
}

// Input i uses field look i, so the looks must begin with the input fields in the order of
// kInputFields.
std::vector<ValueRow> InputRows(const ReportLine &line, const FieldLooks &looks)
{
    std::vector<ValueRow> rows;
    for (std::size_t i = 0; i < engine::kInputFields.size(); ++i) {
        const engine::InputField &field = engine::kInputFields[i];
        const double si = line.inputs.*field.member;
        rows.push_back({looks[i].caption.trimmed(), fromView(field.caption), shownText(looks[i], si),
                        siText(si, field.siUnit)});
    }
    return rows;
}

std::vector<ValueRow> ResultRows(const ReportLine &line, const FieldLooks &looks)
{
    std::vector<ValueRow> rows;
    // The result looks follow the input looks, so a result's look is found at the number of inputs
    // plus its quantity-bar index.
    const std::size_t first = engine::kInputFields.size();
    for (const engine::ResultInfo &info : engine::kResults) {
        if (engine::isNumeric(info)) {
            const std::optional<double> &value = engine::numericResult(line.results, info.field);
            // A missing result becomes NaN, which leaves both its Shown and its SI cell empty.
            const double si = value ? *value : std::nan("");
            // The window shows the fractions in per cent; SI is the fraction.
            const double shown = engine::isFraction(info.field) ? si * 100.0 : si;
            const FieldLook &look = looks[first + std::size_t(engine::quantBarIndex(info.field))];
            rows.push_back(
                {resultCaption(info), resultDetail(info),
                 shownText(look, shown, engine::isFraction(info.field) ? QStringLiteral("%") : QString()),
                 siText(si, info.siUnit, kResultDigits)});
        } else if (engine::isPattern(info)) {
            const std::optional<std::string> &pattern = engine::patternResult(line.results, info.field);
            // A pattern row has the pattern's name in Shown and nothing in SI.
            rows.push_back({resultCaption(info), resultDetail(info),
                            pattern ? QString::fromStdString(*pattern) : QString(), QString()});
        }
    }
    return rows;
}

QString ReportTitle(const ReportRequest &request)
{
    // One line gives its own name; no lines with a comparison gives the data's name; otherwise the
    // project file, or "unsaved project". Two lines in "pipe.cvp" give "Calculation report:
    // pipe.cvp".
    QString name;
    if (request.lines.size() == 1)
        name = request.lines.front().name;
    else if (request.lines.empty() && request.sections.comparison && !request.comparison.dataName.isEmpty())
        name = request.comparison.dataName;
    else if (!request.title.projectFile.isEmpty())
        name = request.title.projectFile;
    else
        name = QStringLiteral("unsaved project");
    return QStringLiteral("Calculation report: ") + name;
}

ReportPdf RenderReport(const ReportRequest &request)
{
    ReportPdf pdf;
    // The PDF is built in memory first, so nothing is written to disk until the whole report is
    // painted.
    QBuffer buffer(&pdf.bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dots per inch one painter unit is one point, the unit of every layout constant here.
    writer.setResolution(kPointsPerInch);
    writer.setPageSize(QPageSize(request.pageSize));
    // With no margins the painter's origin is the corner of the paper; bodyRect and the header add
    // the margins themselves.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(ReportTitle(request));
    writer.setCreator(request.title.program);

    const ReportLayout layout(request);
    const std::vector<Page> pages = layout.pages();
    // The count is known before painting, so each footer can say "page N of M".
    pdf.pages = int(pages.size());
    QPainter painter(&writer);
    const QRectF body = bodyRect(QPageSize(request.pageSize));
    for (std::size_t n = 0; n < pages.size(); ++n) {
        if (n > 0)
            writer.newPage();
        const Page &page = pages[n];
        painter.setPen(Qt::black);
        painter.setFont(bodyFont());
        // The header text sits in the upper 16 pt of the header band, the rule under it 6 pt above
        // the body.
        const QRectF header(kMargin, kMargin, body.width(), kHeaderHeight - 6);
        drawCell(painter, header, page.header);
        // The program's name is drawn right-aligned in the same box as the page's header.
        drawCell(painter, header, request.title.program, Qt::AlignRight);
        painter.setPen(QPen(Qt::black, 0.6));
        painter.drawLine(QPointF(header.left(), header.bottom()), QPointF(header.right(), header.bottom()));
        // The footer starts 6 pt below the body and names the project file on the left and the
        // page on the right.
        const QRectF footer(kMargin, body.bottom() + 6, body.width(), kFooterHeight - 6);
        painter.setPen(Qt::black);
        const QString file =
            request.title.projectFile.isEmpty() ? QStringLiteral("unsaved") : request.title.projectFile;
        drawCell(painter, footer, file);
        drawCell(painter, footer, QStringLiteral("page %1 of %2").arg(n + 1).arg(pages.size()),
                 Qt::AlignRight);
        // Save and restore keep a page body's pen, font and transforms from reaching the next
        // page's header.
        painter.save();
        page.body(painter, body);
        painter.restore();
    }
    // With no page at all the message is drawn on the one page the writer starts with, which is
    // counted as one page.
    if (pages.empty()) {
        painter.setFont(bodyFont());
        drawCell(painter, body, QStringLiteral("The report holds no section."));
        pdf.pages = 1;
    }
    // Ending the painter finishes the PDF into the buffer before the bytes are returned.
    painter.end();
    return pdf;
}

ReportWriteResult WriteReport(const ReportRequest &request, const QString &path)
{
    ReportWriteResult result;
    const ReportPdf pdf = RenderReport(request);
    // The file is replaced in one step, so a failed write leaves the file as it was; the path is
    // turned into the file system's encoding.
    const project::FileWriteResult written =
        project::WriteFileAtomically(QFile::encodeName(path).toStdString(),
                                     std::string_view(pdf.bytes.constData(), std::size_t(pdf.bytes.size())));
    if (!written.ok) {
        // The message joins kNotWritten with the writer's own message; on a failure the page count
        // is left unset.
        result.message = QString::fromUtf8(kNotWritten) + QString::fromStdString(written.message);
        return result;
    }
    result.ok = true;
    result.pages = pdf.pages;
    return result;
}

}  // namespace corvane::report
