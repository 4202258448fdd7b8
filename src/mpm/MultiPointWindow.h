#pragma once
// The MPM window: every data set of a multi-point measurement as a 350 x 350 cell of a
// scrollable grid, with display modes, nT/mG and HF conversions and picture copies.
#include "base/FormatSettings.h"
#include "gui/FilePaths.h"
#include "mpm/MPMFile.h"

#include <QDialog>
#include <QImage>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QMenuBar;
class QScrollBar;
class QTimer;

namespace dz {

class MultiPointWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int CellSize = 350;

    explicit MultiPointWindow(QWidget* parent = nullptr);
    ~MultiPointWindow() override;

    // Reads an MPM file into the window (caption "DEZire MPM: <file>"). A name that is not an MPM
    // file name does nothing. Throws the reader's error after bringing the layout up to date.
    // Paths are the file system's bytes; QString paths come in through PathFromQt.
    void LoadMPM(const std::string& fileName);
    void LoadMPM(const QString& fileName) { LoadMPM(PathFromQt(fileName)); }
    // The same, for callers that open any kind of file by name (the start window).
    void LoadFile(const std::string& fileName) { LoadMPM(fileName); }
    // The file last given to LoadMPM.
    std::string FileName;

    // The start window's way: a new window for the file, shown beside the others and freed when
    // it is closed; nullptr (after the error message) when the file is refused.
    static MultiPointWindow* OpenFile(const std::string& fileName, QWidget* parent = nullptr);
    static MultiPointWindow* OpenFile(const QString& fileName, QWidget* parent = nullptr) {
        return OpenFile(PathFromQt(fileName), parent);
    }
    // The viewer's way: the file in a modal window, freed when it is closed. False when refused.
    static bool ShowFileModal(const std::string& fileName, QWidget* parent = nullptr);

    // Files dropped on any multi-point window open as from the command line; the start window
    // sets this. Without it the windows take no drops.
    static inline std::function<void(const std::vector<std::string>&)> DropHandler;

    // Appends a data set; the window owns it from then on. Call UpdateLayout when done.
    void AddDataSet(std::unique_ptr<TMPDataSet> dataSet);
    // Scroll range, the single-picture menu, the HF command and a repaint after any change.
    void UpdateLayout();
    // The window's size for its data sets: every cell in view where the screen has room, in as
    // few columns as that takes.
    void FitToContent();
    // The columns of cells for `count` data sets in a window `roomWidth` wide (without scroll bar).
    static int FittedColumns(int count, int roomWidth);

    const TMPDataSets& DataSets() const { return DataSets_; }
    int HoverIndex() const { return HoverIndex_; }
    int PerRow() const;
    // Height of all rows of cells (the scroll range including the visible page).
    int ContentHeight() const;
    QWidget* PaintArea() const { return paintArea_; }
    QScrollBar* ScrollBar() const { return ScrollBar_; }
    QTimer* HoverTimer() const { return hoverTimer_; }

    // The pictures the copy commands put on the clipboard.
    QImage SingleImage(int index);
    QImage AllImage();

    // Where the HF conversion gets its factor; by default the HF unit dialog. nullopt = cancelled.
    using HFFactorSource = std::function<std::optional<double>(QWidget* parent)>;
    void SetHFFactorSource(HFFactorSource source) { HFFactorSource_ = std::move(source); }
    void SetFormatSettings(const FormatSettings& fs);

    // Actions and menus.
    QAction* closeAction = nullptr;
    QAction* copyAllPicturesAction = nullptr;
    QAction* hfUnitAction = nullptr;
    QAction* teslaGaussAction = nullptr;
    QAction* absoluteModeAction = nullptr;
    QAction* averageModeAction = nullptr;
    QAction* maximumModeAction = nullptr;
    QAction* minimumModeAction = nullptr;
    QAction* copyHoveredPictureAction = nullptr;
    QMenu* fileMenu = nullptr;
    QMenu* editMenu = nullptr;
    QMenu* copySingleMenu = nullptr;
    QMenu* pictureContextMenu = nullptr;
    QMenuBar* mainMenuBar = nullptr;

    // Command handlers (public so that tests and other windows can run them).
    void SetDisplayMode(int mode);
    void ToggleTeslaGauss();
    void ConvertHF();
    void CopySinglePicture(int index);
    void CopyAllPictures();
    void ShowPictureContextMenu();
    void ScrollByDelta(int d);

    // Picture files (MultiPointExport.cpp): one picture (-2: the one under the mouse) or all, as
    // PNG (the clipboard's picture), SVG or PDF.
    void ExportSinglePicture(int index);
    void ExportAllPictures();
    QAction* exportAllAction = nullptr;
    QMenu* exportSingleMenu = nullptr;
    QAction* exportSinglePopupAction = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PaintCells();
    void MouseMoved(int x, int y);
    int CellIndexAt(int x, int y) const;
    void HoverTimerTimeout();
    // The export entries of the file menu and the popup; the menu of single pictures follows the
    // data sets (MultiPointExport.cpp).
    void CreateExportEntries();
    void RebuildExportMenu();

    TMPDataSets DataSets_;
    int HoverIndex_ = -1;
    int Dragging = 0;
    int LastMouseY = 0;
    int DragDelta = 0;
    QWidget* paintArea_ = nullptr;
    QScrollBar* ScrollBar_ = nullptr;
    QTimer* hoverTimer_ = nullptr;
    QActionGroup* ModeGroup = nullptr;
    HFFactorSource HFFactorSource_;
    FormatSettings fs_;
};

} // namespace dz
