/*
 * Builds every command of the viewer as a QAction owned by the main window, then arranges those
 * actions into the menu bar, its submenus and two context menus. Later code reaches everything by
 * object name. Action searches only the window's direct children, so each action that a menu
 * creates itself is reparented to the window. Menu searches the whole tree, since submenus belong
 * to their parent menus. One action object can sit in several menus, and its checked, enabled and
 * visible state is then shared by all of them.
 */
#include "viewer/ViewerMenus.h"

#include "base/Language.h"
#include "gui/GuiSupport.h"
#include "gui/QtText.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace dz {

// The order matters: CreateMenus fetches each action by name through Action, which finds nothing
// until CreateActions has made that action a child of the window.
ViewerMenus::ViewerMenus(QMainWindow& window) : QObject(&window), window_(window) {
    CreateActions();
    CreateMenus();
}

// Searches only the direct children of the window, so an action made by a menu is found only after
// it is reparented to the window. An unknown name gives nullptr.
QAction* ViewerMenus::Action(const QString& name) const {
    return window_.findChild<QAction*>(name, Qt::FindDirectChildrenOnly);
}

// Searches recursively, because the export and channel choice submenus are children of other
// menus, not of the window.
QMenu* ViewerMenus::Menu(const QString& name) const {
    return window_.findChild<QMenu*>(name);
}

// An unknown name connects nothing and reports nothing. The handler runs in this object's context,
// so the connection ends when this object is destroyed.
void ViewerMenus::Bind(const QString& name, std::function<void()> handler) {
    if (QAction* a = Action(name)) connect(a, &QAction::triggered, this, std::move(handler));
}

// The shortcut context limits a shortcut to the top-level window that holds the action.
QAction* ViewerMenus::Add(const QString& name, const QString& caption) {
    auto* a = new QAction(caption, &window_);
    a->setObjectName(name);
    a->setShortcutContext(Qt::WindowShortcut);
    window_.addAction(a); // shortcuts work while the menus are closed
    return a;
}

// Builds the actions from one table, then adjusts single ones. The closing ShowEdits call
// dereferences the undo and redo actions, so it must stay after they are added.
void ViewerMenus::CreateActions() {
    struct ActionDef {
        const char* name;
        // Stored as the action's "category" property. It is empty for the play action.
        const char* category;
        const char* formCaption;
        text::Id caption; // NoText: the form caption stays
        // Appended only to a translated caption. For example, openAction becomes T(text::Open)
        // followed by "...".
        const char* suffix;
    };
    const ActionDef defs[] = {
        {"openAction", "Datei", "Öffnen...", text::Open, "..."},
        {"zoomInAction", "Ansicht", "Vergrößern", text::Zoom, " +"},
        {"zoomOutAction", "Ansicht", "Verkleinern", text::Zoom, " -"},
        {"scrollLeftAction", "Ansicht", "nach links gehen", text::GoLeft, ""},
        {"scrollRightAction", "Ansicht", "nach rechts gehen", text::GoRight, ""},
        {"quitAction", "Datei", "Beenden...", text::Quit, ""},
        {"commentAction", "Bearbeiten", "Kommentar...", text::Comment, "..."},
        {"saveAction", "Datei", "Speichern", text::Save, ""},
        {"saveAsAction", "Datei", "Speichern unter...", text::SaveAs, "..."},
        {"printAction", "Datei", "Drucken", text::NoText, ""},
        {"copyGraphAction", "Bearbeiten", "Graph kopieren", text::CopyGraph, ""},
        {"markOdditiesAction", "Extras", "Besonderheiten markieren", text::MarkOddities, ""},
        {"aboutAction", "Hilfe", "Über...", text::About, "..."},
        {"viewAllAction", "Ansicht", "Alles", text::All, "..."},
        {"copyHistogramsAction", "Bearbeiten", "Histogramme kopieren", text::CopyHistograms, ""},
        {"autoScaleAction", "Ansicht", "automatisch", text::Auto, ""},
        {"copyAllAction", "Bearbeiten", "alles kopieren", text::CopyAll, ""},
        {"manualScaleAction", "Ansicht", "manuell...", text::Manual, "..."},
        {"edgeStudiesAction", "Extras", "Flankenbetrachtungen...", text::NoText, ""},
        {"edgeDisplayAction", "Ansicht", "Flankenanzeige", text::EdgeDisplay, ""},
        {"deleteVisibleCommentsAction", "Extras", "Sichtbare Kommentare löschen", text::DeleteVisibleComments,
         ""},
        {"deleteChannelAction", "Kanal", "Kanal löschen...", text::DeleteChannel, "..."},
        {"renameChannelAction", "Kanal", "Kanal umbenennen...", text::RenameChannel, "..."},
        {"convertUnitsAction", "Kanal", "Einheiten umrechnen...", text::ConvertUnits, "..."},
        {"edgeCriteriaAction", "Extras", "Flankenkriterien setzen...", text::SetEdgeCriteria, "..."},
        {"teslaGaussAction", "Kanal", "nT -> mG", text::NoText, ""},
        {"timeRangeAction", "Ansicht", "Zeitbereich setzen", text::SetTimespan, ""},
        {"titleAction", "Bearbeiten", "Titel ändern", text::SetTitle, ""},
        {"copyHistogramDataAction", "Bearbeiten", "Histogrammdaten kopieren", text::CopyHistogramData, ""},
        {"kmlFileAction", "Extras", "(KML-Datei erzeugen)", text::NoText, ""},
        {"kmlExportAction", "Extras", "KML erzeugen", text::CreateKml, "..."},
        {"whiteBackgroundAction", "Ansicht", "Hintegrund weiß", text::BackgroundWhite, ""},
        {"channelColourAction", "Kanal", "Farbe temporär ändern", text::ChangeColourTemporarily, "..."},
        {"readGsmAction", "Extras", "A_GSMeinlesen", text::NoText, ""},
        {"sumChannelsAction", "Kanal", "Kanäle summieren", text::SumChannels, ""},
        {"hfVoltageAction", "Kanal", "A_HFumrechnen", text::SelectHfUnit, ""},
        {"playAction", "", "Play", text::NoText, ""},
        {"valueTableAction", "Extras", "Wertetabelle generieren", text::CreateValueTable, "..."},
        {"potentialAction", "Kanal", "A_PotentialA", text::NoText, ""},
        {"exportGraphAction", "Datei", "Graph als Bild...", text::GraphPicture, "..."},
        {"exportAllAction", "Datei", "Alles als Bild...", text::AllPicture, "..."},
        {"exportHistogramsAction", "Datei", "Histogramme als Bild...", text::HistogramsPicture, "..."},
        {"reportAction", "Datei", "Bericht...", text::Report, "..."},
        {"exportValuesAction", "Datei", "Werte der Ansicht als CSV...", text::ValuesAsCsv, "..."},
    };
    // Each table entry goes into the action list in table order. Actions added further down with
    // Add are not in it.
    for (const ActionDef& s : defs) {
        // With an Id the caption is the translated text plus the suffix, e.g. zoomInAction gets
        // T(text::Zoom) + " +". With NoText the form caption is used as written, e.g. "nT -> mG".
        QAction* a = Add(QString::fromLatin1(s.name), s.caption != text::NoText
                                                          ? T(s.caption) + QString::fromUtf8(s.suffix)
                                                          : QString::fromUtf8(s.formCaption));
        a->setProperty("category", QString::fromUtf8(s.category));
        actionList_.push_back(a);
    }
    // Each name looked up below must be in the table, because the result is used without a null
    // check.
    const auto set = [this](const char* name) { return Action(QString::fromLatin1(name)); };
    set("openAction")->setToolTip(QStringLiteral("Öffnen"));
    set("openAction")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    set("zoomInAction")
        ->setShortcuts(
            {QKeySequence(Qt::Key_PageUp), QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal)});
    set("zoomOutAction")->setShortcuts({QKeySequence(Qt::Key_PageDown), QKeySequence(Qt::Key_Minus)});
    set("zoomOutAction")->setToolTip(QStringLiteral("Zoom -"));
    set("commentAction")->setShortcut(QKeySequence(Qt::Key_K));
    set("saveAction")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    set("saveAction")->setEnabled(false);
    set("saveAsAction")->setEnabled(false);
    set("printAction")->setVisible(false);
    set("markOdditiesAction")->setVisible(false);
    set("viewAllAction")->setShortcut(QKeySequence(Qt::Key_A));
    set("autoScaleAction")->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_A));
    set("autoScaleAction")->setCheckable(true);
    set("manualScaleAction")->setCheckable(true);
    // Beside the automatic and the manual top: the top that fits the data (Shift+F).
    QAction* fit = Add(QStringLiteral("fitScaleAction"), T(text::FitToData));
    fit->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F));
    fit->setCheckable(true);
    // A QActionGroup is exclusive by default, so checking one of the auto, manual and fit actions
    // unchecks the other two. Auto starts checked.
    auto* scales = new QActionGroup(this);
    scales->addAction(set("autoScaleAction"));
    scales->addAction(set("manualScaleAction"));
    scales->addAction(fit);
    set("autoScaleAction")->setChecked(true);
    QAction* panes = Add(QStringLiteral("panePerUnitAction"), T(text::OnePanePerUnit));
    panes->setCheckable(true);
    panes->setChecked(true);
    set("edgeStudiesAction")->setVisible(false);
    set("edgeDisplayAction")->setCheckable(true);
    set("deleteVisibleCommentsAction")->setProperty("tag", 1);
    set("convertUnitsAction")->setVisible(false);
    set("edgeCriteriaAction")->setEnabled(false);
    set("teslaGaussAction")->setProperty("tag", 1);
    set("kmlFileAction")->setVisible(false);
    set("whiteBackgroundAction")->setCheckable(true);
    set("readGsmAction")->setVisible(false);
    set("hfVoltageAction")->setVisible(false);
    set("playAction")->setVisible(false);
    set("potentialAction")->setVisible(false);

    QAction* deleteComment =
        Add(QStringLiteral("deleteCommentAction"), QStringLiteral("Kommentar \"\" löschen"));
    deleteComment->setShortcut(QKeySequence(Qt::Key_L));
    deleteComment->setProperty("tag", -1);
    // Reload, like undo, redo, fit and delete comment, is made outside the table and so is missing
    // from ActionList.
    QAction* reload = Add(QStringLiteral("reloadAction"), T(text::Reload));
    reload->setShortcut(QKeySequence(Qt::Key_F5));
    // Edit -> Undo and Redo; Ctrl+Y is the other common key for redo.
    QAction* undo = Add(QStringLiteral("undoAction"), T(text::Undo));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction* redo = Add(QStringLiteral("redoAction"), T(text::Redo));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // With two empty names, undo and redo show their plain captions and start disabled.
    ShowEdits({}, {});
}

// The named helper gives a menu the object name that Menu later looks for, and returns the menu so
// it can be used inline.
void ViewerMenus::CreateMenus() {
    const auto a = [this](const char* name) { return Action(QString::fromLatin1(name)); };
    const auto named = [](QMenu* m, const char* name) {
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    QMenuBar* bar = window_.menuBar();
    // The finished File menu reads: open, recent files, reload, save, save as, export, report,
    // print, separator, quit. The inserts below and in CreateExportMenu place their items in front
    // of save and print.
    QMenu* file = named(bar->addMenu(T(text::FileMenu)), "fileMenu");
    file->addActions({a("openAction"), a("saveAction"), a("saveAsAction"), a("printAction")});
    CreateExportMenu(file);
    file->addSeparator();
    file->addAction(a("quitAction"));
    // Filled when the File menu opens: a disabled (empty) submenu never opens by itself.
    QMenu* recent = named(new QMenu(T(text::RecentFiles), &window_), "recentMenu");
    // Inserting before save puts recent files right after open. Reload, inserted before save next,
    // lands between recent files and save.
    file->insertMenu(a("saveAction"), recent);
    file->insertAction(a("saveAction"), a("reloadAction"));

    QMenu* edit = named(bar->addMenu(T(text::EditMenu)), "editMenu");
    edit->addActions({a("undoAction"), a("redoAction")});
    edit->addSeparator();
    edit->addActions({a("copyAllAction"), a("copyGraphAction"), a("copyHistogramsAction"),
                      a("copyHistogramDataAction"), a("deleteVisibleCommentsAction"), a("titleAction")});
    // The menu creates this action, so the menu is its parent. Reparenting it to the window lets
    // Action find it, and the menu still shows it.
    QAction* setTime = edit->addAction(T(text::SetTime) + QStringLiteral("..."));
    setTime->setObjectName(QStringLiteral("setTimeAction"));
    setTime->setParent(&window_);

    QMenu* view = named(bar->addMenu(T(text::ViewMenu)), "viewMenu");
    view->addActions({a("edgeDisplayAction"), a("timeRangeAction")});
    QMenu* scale = named(view->addMenu(T(text::YScale)), "scaleMenu");
    scale->addActions({a("autoScaleAction"), a("manualScaleAction"), a("fitScaleAction")});
    view->addAction(a("panePerUnitAction"));
    view->addSeparator();
    view->addActions({a("viewAllAction"), a("zoomOutAction"), a("zoomInAction"), a("whiteBackgroundAction")});

    QMenu* channel = named(bar->addMenu(T(text::ChannelMenu)), "channelMenu");
    channel->addActions({a("hfVoltageAction"), a("edgeCriteriaAction"), a("convertUnitsAction"),
                         a("teslaGaussAction"), a("renameChannelAction"), a("deleteChannelAction"),
                         a("sumChannelsAction")});
    // Parented to the Channel menu, so only Menu's recursive search finds it.
    QMenu* choice = named(new QMenu(T(text::Channels), channel), "channelChoiceMenu");
    // The first action here is hfVoltageAction, so the choice submenu becomes the first item. If
    // the list were empty, value would return nullptr and the insert would append.
    channel->insertMenu(channel->actions().value(0), choice);
    // After that insert, index 1 is hfVoltageAction again. The separator therefore falls between
    // the submenu and the channel actions.
    channel->insertSeparator(channel->actions().value(1));

    QMenu* extras = named(bar->addMenu(T(text::Extras)), "extrasMenu");
    // Edge display, edge criteria and delete visible comments are the same objects as in the View,
    // Channel and Edit menus. Enabling, checking or hiding one changes it in every menu.
    extras->addActions({a("edgeDisplayAction"), a("edgeCriteriaAction"), a("markOdditiesAction"),
                        a("deleteVisibleCommentsAction"), a("kmlFileAction"), a("kmlExportAction"),
                        a("readGsmAction"), a("valueTableAction")});

    QMenu* help = named(bar->addMenu(T(text::HelpMenu)), "helpMenu");
    // Made outside the table, so the user guide action is not in ActionList.
    QAction* guide = Add(QStringLiteral("userGuideAction"), T(text::UserGuide));
    guide->setShortcut(QKeySequence(Qt::Key_F1));
    help->addAction(guide);
    help->addAction(a("aboutAction"));
    AddMenuKeys(&window_, bar);

    // The context menus are not placed in the bar. They belong to the window and are found by name
    // through Menu.
    QMenu* graphContext = named(new QMenu(&window_), "graphContextMenu");
    graphContext->addActions(
        {a("commentAction"), a("deleteCommentAction"), a("titleAction"), a("playAction")});

    QMenu* channelContext = named(new QMenu(&window_), "channelContextMenu");
    // Owned by the window under its own object name, so Action can find it.
    auto* placeholder = new QAction(QStringLiteral("A_Potential"), &window_);
    placeholder->setObjectName(QStringLiteral("potentialPlaceholderAction"));
    channelContext->addActions({a("hfVoltageAction"), a("edgeCriteriaAction"), a("convertUnitsAction"),
                                a("teslaGaussAction"), placeholder, a("renameChannelAction"),
                                a("deleteChannelAction"), a("copyHistogramsAction"),
                                a("copyHistogramDataAction"), a("channelColourAction")});
    // The context menu creates this action, so it is reparented to the window for Action, as the
    // set time action is. It starts disabled.
    QAction* power = channelContext->addAction(QString::fromUtf8("µW/m² => mV/m"));
    power->setObjectName(QStringLiteral("powerToFieldStrengthAction"));
    power->setParent(&window_);
    power->setEnabled(false);
    // What the channel's context menu offers, reachable without a mouse as well.
    channel->addSeparator();
    channel->addActions({a("channelColourAction"), power});
}

// Called from CreateMenus after print is in the File menu, because both inserts here use print as
// their anchor.
void ViewerMenus::CreateExportMenu(QMenu* file) {
    const auto a = [this](const char* name) { return Action(QString::fromLatin1(name)); };
    // Parented to the File menu rather than the window, so Menu must search recursively to reach
    // it.
    auto* exports = new QMenu(T(text::Export), file);
    exports->setObjectName(QStringLiteral("exportMenu"));
    exports->addActions({a("exportGraphAction"), a("exportAllAction"), a("exportHistogramsAction")});
    exports->addSeparator();
    exports->addAction(a("exportValuesAction"));
    file->insertMenu(a("printAction"), exports);
    file->insertAction(a("printAction"), a("reportAction"));
    // Printing prints the report, through a preview.
    a("printAction")->setText(T(text::Print) + "...");
    a("printAction")->setShortcut(QKeySequence::Print);
    // Reverses the setVisible(false) from CreateActions. CreateMenus runs later, so print ends up
    // visible.
    a("printAction")->setVisible(true);
}

// Dereferences both actions without a check, so it needs the undo and redo actions to exist.
void ViewerMenus::ShowEdits(const QString& undoName, const QString& redoName) {
    // A name is text, not a menu caption: its '&' is no mnemonic.
    const auto show = [this](const char* name, const QString& edit, text::Id alone, text::Id with) {
        QAction* a = Action(QString::fromLatin1(name));
        // With a name, "%0" in the translated template is replaced by it. For example, "Rename
        // A&B" is inserted and its '&' then becomes "&&", so the menu shows the ampersand itself.
        QString caption = edit.isEmpty() ? T(alone) : T(with).replace(QStringLiteral("%0"), edit);
        if (!edit.isEmpty()) caption.replace(QChar('&'), QStringLiteral("&&"));
        a->setText(caption);
        // Enabled exactly when there is an edit name to show.
        a->setEnabled(!edit.isEmpty());
    };
    show("undoAction", undoName, text::Undo, text::UndoEdit);
    show("redoAction", redoName, text::Redo, text::RedoEdit);
}

} // namespace dz
