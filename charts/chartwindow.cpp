#include "charts/chartwindow.h"

#include <algorithm>
#include <cmath>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QSaveFile>
#include <QScreen>
#include <QSvgGenerator>

#include "fields/twips.h"

namespace corvane::charts {

namespace {

using fields::TwipsToPixels;

// The bitmap of a copied or saved picture has twice the window's pixels, so
// that it stays sharp when pasted into a report.
constexpr qreal kBitmapScale = 2;

const QSize kClientPixels(TwipsToPixels(kChartClientWidthTwips), TwipsToPixels(kChartClientHeightTwips));

// The marker's square, design pixels (twips / 15) in double precision.
QRectF markerBox(const MarkerPlace &place)
{
    const double pixel = fields::kTwipsPerPixel;
    return QRectF(place.left / pixel, place.top / pixel, kMarkerSizeTwips / pixel, kMarkerSizeTwips / pixel);
}

// A twips coordinate held in single precision, rounded to a whole twip and
// then to the nearest pixel like every other place of the windows.
int floatTwipsToPixels(float twips)
{
    return TwipsToPixels(int(std::lround(twips)));
}

class MarkerShape final : public QWidget {
public:
    explicit MarkerShape(QWidget *parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintMarker(painter, QRectF(rect()));
    }
};

// A chart shown as a window of its own is a window to assistive technology,
// named by its caption; a plain widget would be announced as a filler. A
// chart placed inside another window keeps the default.
QAccessibleInterface *ChartAccessible(const QString &className, QObject *object)
{
    if (className != QLatin1String("corvane::charts::ChartWindow") || !object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (!widget->isWindow())
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

void InstallChartAccessible()
{
    static const bool installed = [] {
        QAccessible::installFactory(&ChartAccessible);
        return true;
    }();
    (void)installed;
}

}  // namespace

ChartWindow::ChartWindow(const MapDefinition &map, PointSource point, ui::Dialogs &dialogs)
    : QWidget(nullptr, Qt::Window), m_map(map), m_point(std::move(point)), m_dialogs(dialogs),
      m_picture(map, QApplication::font())
{
    setObjectName(map.objectName);
    setWindowTitle(map.caption);
    setFixedSize(kClientPixels);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The marker's tool tip shows also while the main window has the focus,
    // where the user goes to calculate.
    setAttribute(Qt::WA_AlwaysShowToolTips);

    m_pt = new MarkerShape(this);
    m_pt->setObjectName(QStringLiteral("Pt"));
    m_pt->resize(TwipsToPixels(kMarkerSizeTwips), TwipsToPixels(kMarkerSizeTwips));
    m_pt->hide();

    InstallChartAccessible();
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("chartMenu"));
    auto *copy = new QAction(QStringLiteral("Copy picture"), this);
    copy->setObjectName(QStringLiteral("copyPicture"));
    connect(copy, &QAction::triggered, this, &ChartWindow::copyPicture);
    addAction(copy);
    auto *save = new QAction(QStringLiteral("Save picture…"), this);
    save->setObjectName(QStringLiteral("savePicture"));
    connect(save, &QAction::triggered, this, &ChartWindow::savePictureAs);
    addAction(save);
    m_menu->addActions(actions());
}

ChartWindow::~ChartWindow() = default;

QWidget *ChartWindow::marker() const
{
    return m_pt;
}

void ChartWindow::Form_GotFocus()
{
    const std::optional<engine::MapPoint> point = m_point();
    m_place = placeMarker(m_map, point);
    if (!m_place) {
        m_pt->hide();
        m_pt->setToolTip(QString());
        if (point)
            setToolTip(QStringLiteral("The %1 point lies off the map: a coordinate is zero or negative.")
                           .arg(m_map.pointName));
        else
            setToolTip(m_reason ? m_reason() : QString());
        return;
    }
    setToolTip(QString());
    m_pt->move(floatTwipsToPixels(m_place->left), floatTwipsToPixels(m_place->top));
    m_pt->show();

    // "Baker point: Bx = 12.5, By = 48.1 kg/(m²·s)" and the pattern name.
    auto number = [](double v) { return QString::number(v, 'g', 4); };
    m_pt->setToolTip(QStringLiteral("%1 point: %2 = %3, %4 = %5%6\n%7")
                         .arg(m_map.pointName, m_map.xSymbol, number(point->x), m_map.ySymbol,
                              number(point->y), m_map.yUnit,
                              QString::fromUtf8(m_map.region(point->x, point->y))));
}

void ChartWindow::changeEvent(QEvent *event)
{
    // The window has no control that takes the keyboard focus, so it
    // receives the focus when it becomes the active window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_GotFocus();
    QWidget::changeEvent(event);
}

void ChartWindow::keyPressEvent(QKeyEvent *event)
{
    const bool menuKey = event->key() == Qt::Key_Menu ||
                         (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    if (menuKey) {
        // From the keyboard the menu opens at the window's top-left corner,
        // where it covers the least of the map.
        m_menu->popup(mapToGlobal(QPoint(TwipsToPixels(600), TwipsToPixels(400))));
        return;
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && isWindow()) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ChartWindow::contextMenuEvent(QContextMenuEvent *event)
{
    m_menu->popup(event->globalPos());
}

void ChartWindow::setPath(MapPath path)
{
    m_path = std::move(path);
    update();
}

void ChartWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_picture.paint(painter);
    m_picture.paintPath(painter, m_path);
}

QSize ChartClientPixels()
{
    return kClientPixels;
}

void PaintChart(QPainter &painter, const MapPicture &picture, const MapPath &path,
                std::optional<engine::MapPoint> point)
{
    picture.paint(painter);
    picture.paintPath(painter, path);
    if (const std::optional<MarkerPlace> place = placeMarker(picture.map(), point))
        paintMarker(painter, markerBox(*place));
}

void ChartWindow::paintAll(QPainter &painter) const
{
    m_picture.paint(painter);
    m_picture.paintPath(painter, m_path);
    if (m_place)
        paintMarker(painter, markerBox(*m_place));
}

QImage ChartWindow::pictureImage(qreal scale) const
{
    QImage image(kClientPixels * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // 96 dots per inch at scale 1, so the picture keeps the window's size
    // when placed in a document.
    const int dotsPerMeter = int(std::lround(96 * scale / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    painter.scale(scale, scale);
    paintAll(painter);
    return image;
}

QByteArray ChartWindow::pictureSvg() const
{
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(kClientPixels);
    generator.setViewBox(QRect(QPoint(0, 0), kClientPixels));
    generator.setResolution(96);
    generator.setTitle(m_map.caption);
    QPainter painter(&generator);
    paintAll(painter);
    painter.end();
    return svg;
}

void ChartWindow::copyPicture()
{
    auto *data = new QMimeData;
    data->setImageData(pictureImage(kBitmapScale));
    data->setData(QStringLiteral("image/svg+xml"), pictureSvg());
    QGuiApplication::clipboard()->setMimeData(data);
}

void ChartWindow::savePictureAs()
{
    const ui::FileRequest request{
        QStringLiteral("Save picture"),
        QStringLiteral("PNG picture (*.png)|*.png|SVG picture (*.svg)|*.svg"),
        m_map.pointName + QStringLiteral(" map.png"),
    };
    if (const std::optional<QString> name = m_dialogs.askSaveFile(this, request, QStringLiteral(".png")))
        savePicture(*name);
}

bool ChartWindow::savePicture(const QString &path)
{
    QString target = path;
    QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.isEmpty()) {
        target += QStringLiteral(".png");
        suffix = QStringLiteral("png");
    }
    if (suffix != QLatin1String("png") && suffix != QLatin1String("svg")) {
        m_dialogs.critical(this, QStringLiteral("A picture is saved as PNG or SVG: the file name must end "
                                                "in \".png\" or \".svg\".\r%1")
                                     .arg(path));
        return false;
    }

    // The old file is replaced only when the new one is complete.
    QSaveFile file(target);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        if (suffix == QLatin1String("svg")) {
            const QByteArray svg = pictureSvg();
            written = file.write(svg) == svg.size();
        } else {
            written = pictureImage(kBitmapScale).save(&file, "PNG");
        }
    }
    if (!written || !file.commit()) {
        m_dialogs.critical(this,
                           QStringLiteral("The picture could not be saved as \"%1\"; a file of that name is "
                                          "left as it was.\r%2")
                               .arg(target, file.errorString()));
        return false;
    }
    return true;
}

GraphBaker::GraphBaker(PointSource bakerPoint, ui::Dialogs &dialogs)
    : ChartWindow(bakerMap(), std::move(bakerPoint), dialogs)
{}

GraphGovier::GraphGovier(PointSource govierPoint, ui::Dialogs &dialogs)
    : ChartWindow(govierMap(), std::move(govierPoint), dialogs)
{}

QPoint PlaceBeside(QSize frame, const QRect &owner, const QRect &available)
{
    const int top = std::clamp(owner.top(), available.top(),
                               std::max(available.top(), available.bottom() + 1 - frame.height()));
    const int right = owner.right() + 1;
    if (right + frame.width() <= available.right() + 1)
        return {right, top};
    const int left = owner.left() - frame.width();
    if (left >= available.left())
        return {left, top};
    // Neither side has room: against the screen's right or left edge,
    // whichever covers less of the owner.
    const QPoint atRight(std::max(available.left(), available.right() + 1 - frame.width()), top);
    const QPoint atLeft(available.left(), top);
    const auto covered = [&](QPoint corner) {
        const QRect overlap = QRect(corner, frame).intersected(owner);
        return overlap.isEmpty() ? 0LL : qint64(overlap.width()) * overlap.height();
    };
    return covered(atLeft) < covered(atRight) ? atLeft : atRight;
}

ChartWindows::ChartWindows(ChartWindow::PointSource bakerPoint, ChartWindow::PointSource govierPoint,
                           ui::Dialogs &dialogs, const QWidget *mainWindow)
    : m_bakerPoint(std::move(bakerPoint)), m_govierPoint(std::move(govierPoint)), m_dialogs(dialogs),
      m_mainWindow(mainWindow)
{}

ChartWindows::~ChartWindows() = default;

void ChartWindows::bringForward(ChartWindow &window) const
{
    if (!window.isVisible() && m_mainWindow && m_mainWindow->screen()) {
        // The window's frame is as wide as the main window's around its
        // client area; before the window is first shown its own is unknown.
        const QRect owner = m_mainWindow->frameGeometry();
        const QSize frameExtra = owner.size() - m_mainWindow->geometry().size();
        const QRect available = m_mainWindow->screen()->availableGeometry();
        window.move(PlaceBeside(window.size() + frameExtra, owner, available));
    }
    window.show();
    window.raise();
    window.activateWindow();
}

void ChartWindows::setMissingPointReason(ChartWindow::ReasonSource reason)
{
    m_reason = std::move(reason);
    for (ChartWindow *window : {m_baker.get(), m_govier.get()})
        if (window)
            window->setMissingPointReason(m_reason);
}

void ChartWindows::refresh()
{
    for (ChartWindow *window : {m_baker.get(), m_govier.get()})
        if (window)
            window->Form_GotFocus();
}

void ChartWindows::showBaker()
{
    if (!m_baker) {
        m_baker = std::make_unique<GraphBaker>(m_bakerPoint, m_dialogs);
        m_baker->setMissingPointReason(m_reason);
    }
    bringForward(*m_baker);
}

void ChartWindows::showGovier()
{
    if (!m_govier) {
        m_govier = std::make_unique<GraphGovier>(m_govierPoint, m_dialogs);
        m_govier->setMissingPointReason(m_reason);
    }
    bringForward(*m_govier);
}

void ChartWindows::closeAll()
{
    for (ChartWindow *window : {m_baker.get(), m_govier.get()}) {
        if (window)
            window->close();
    }
}

}  // namespace corvane::charts
