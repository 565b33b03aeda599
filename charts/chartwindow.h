#pragma once
// The chart windows `GraphBaker` and `GraphGovier`: a map picture of
// 9015 x 6285 twips with one marker, `Pt`, on the operating point of the
// last calculation that reached the map's step.
//
// The marker follows the stored point only when the window receives the
// focus (Form_GotFocus), so a calculation made while the chart is open moves
// it the next time the user brings the chart forward, not before. With no
// point, or a coordinate that is zero or negative, the marker is hidden.
//
// A window may also show a path across its map (setPath), such as the
// operating points of a flow sweep, drawn under the marker.
//
// The right mouse button, Shift+F10 and the Menu key offer "Copy picture"
// (bitmap and SVG on the clipboard) and "Save picture…" (PNG or SVG, chosen
// by the file name). Escape closes a chart shown as a window of its own;
// such a window presents itself to assistive technology as a window named
// by its caption.

#include <functional>
#include <memory>
#include <optional>

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>

#include "charts/mapdefinition.h"
#include "charts/mappicture.h"
#include "engine/caserecords.h"
#include "ui/dialogs.h"

class QAction;
class QPainter;
class QMenu;

namespace corvane::charts {

// The client area's size in pixels at 96 dots per inch.
QSize ChartClientPixels();

// Paints what a chart window shows of `picture`: the map, `path` and the
// marker on `point` (none when it is empty or off the map), in design
// pixels; the report draws its maps with this as the windows do.
void PaintChart(QPainter &painter, const MapPicture &picture, const MapPath &path,
                std::optional<engine::MapPoint> point);

class ChartWindow : public QWidget {
    Q_OBJECT

public:
    // Reads the stored point; empty while there is none.
    using PointSource = std::function<std::optional<engine::MapPoint>()>;
    // Why there is no point, for the window's tool tip while no marker shows.
    using ReasonSource = std::function<QString()>;

    ChartWindow(const MapDefinition &map, PointSource point, ui::Dialogs &dialogs);
    ~ChartWindow() override;

    const MapPicture &picture() const { return m_picture; }
    QWidget *marker() const;

    // The marker's top-left corner in twips as last placed; empty while the
    // marker is hidden.
    std::optional<MarkerPlace> markerPlace() const { return m_place; }

    // Places the marker from the stored point. Runs every time the window
    // receives the focus. While no marker shows, the window's tool tip says
    // why (the reason source's text, or that the point lies off the map).
    void Form_GotFocus();
    void setMissingPointReason(ReasonSource reason) { m_reason = std::move(reason); }

    // The path drawn over the map, in the window and in its pictures; an
    // empty path draws nothing.
    void setPath(MapPath path);
    const MapPath &path() const { return m_path; }

    // The picture as the window shows it, marker included: a bitmap `scale`
    // times the window's size in pixels, or an SVG document.
    QImage pictureImage(qreal scale) const;
    QByteArray pictureSvg() const;

    // The menu of "Copy picture" and "Save picture…", shown by the right
    // mouse button and the keyboard.
    QMenu *contextMenu() const { return m_menu; }

    // Writes the picture to `path`, SVG when the name ends in ".svg", PNG
    // when it ends in ".png" or has no extension (".png" is then added).
    // Any other extension, or a failed write, is reported in a message and
    // leaves an existing file as it was. Returns whether the file was written.
    bool savePicture(const QString &path);

public slots:
    void copyPicture();
    void savePictureAs();

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void paintAll(QPainter &painter) const;

    const MapDefinition &m_map;
    PointSource m_point;
    ReasonSource m_reason;
    ui::Dialogs &m_dialogs;
    MapPicture m_picture;
    QWidget *m_pt = nullptr;
    QMenu *m_menu = nullptr;
    std::optional<MarkerPlace> m_place;
    MapPath m_path;
};

class GraphBaker final : public ChartWindow {
    Q_OBJECT

public:
    GraphBaker(PointSource bakerPoint, ui::Dialogs &dialogs);
};

class GraphGovier final : public ChartWindow {
    Q_OBJECT

public:
    GraphGovier(PointSource govierPoint, ui::Dialogs &dialogs);
};

// Where a window whose frame has the size `frame` opens beside the frame
// `owner` of the window it belongs to, within `available` (the screen less
// its panels): the top-left corner of its frame. To the right of the owner
// when it fits there, else to its left, else where it covers the least of
// the owner; level with the owner's top, moved up or down to stay on the
// screen.
QPoint PlaceBeside(QSize frame, const QRect &owner, const QRect &available);

// The two chart windows of the program, each created on first use and kept
// until the program ends, so that each exists at most once.
class ChartWindows {
public:
    // A window opens beside `mainWindow` on its screen; without one, where
    // the window system puts it.
    ChartWindows(ChartWindow::PointSource bakerPoint, ChartWindow::PointSource govierPoint,
                 ui::Dialogs &dialogs, const QWidget *mainWindow = nullptr);
    ~ChartWindows();

    // Creates the window if needed, shows it (not modal) and brings it to
    // the front, where it receives the focus. A window that was not shown
    // opens beside the main window.
    void showBaker();
    void showGovier();

    // Closes both windows; they are shown again by the next showBaker or
    // showGovier.
    void closeAll();

    // Why the stored points are missing, for the windows' tool tips.
    void setMissingPointReason(ChartWindow::ReasonSource reason);
    // Places the markers of the open windows again at once: after the stored
    // points were cleared, no window may go on marking a point that no
    // longer belongs to the inputs.
    void refresh();

    // nullptr until first shown.
    ChartWindow *baker() const { return m_baker.get(); }
    ChartWindow *govier() const { return m_govier.get(); }

private:
    void bringForward(ChartWindow &window) const;

    ChartWindow::PointSource m_bakerPoint;
    ChartWindow::PointSource m_govierPoint;
    ChartWindow::ReasonSource m_reason;
    ui::Dialogs &m_dialogs;
    const QWidget *m_mainWindow;
    std::unique_ptr<ChartWindow> m_baker;
    std::unique_ptr<ChartWindow> m_govier;
};

}  // namespace corvane::charts
