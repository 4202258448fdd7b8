#pragma once
// The viewer's commands and menus: every action with its caption, shortcut and initial state, the
// menu bar, the Export, Recent files and channel choice submenus, and the context menus of the
// graph and the channel tree. The window connects the actions to what they do.
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMainWindow;
class QMenu;

namespace dz {

class ViewerMenus : public QObject {
    Q_OBJECT
public:
    // Creates the actions (as actions of `window`, so that their shortcuts work while the menus are
    // closed) and fills the window's menu bar.
    explicit ViewerMenus(QMainWindow& window);

    // An action or a menu by its object name ("openAction", "fileMenu"); nullptr for none.
    QAction* Action(const QString& name) const;
    QMenu* Menu(const QString& name) const;
    // The actions of the action list, in its order (the undo, redo, fit-to-data, reload and delete
    // comment actions are not in it).
    const QList<QAction*>& ActionList() const { return actionList_; }
    // Connects an action to what it does.
    void Bind(const QString& name, std::function<void()> handler);

    // Undo and redo name the edit they would take; disabled with none.
    void ShowEdits(const QString& undoName, const QString& redoName);

private:
    void CreateActions();
    void CreateMenus();
    void CreateExportMenu(QMenu* fileMenu);
    QAction* Add(const QString& name, const QString& caption);
    QMainWindow& window_;
    QList<QAction*> actionList_;
};

} // namespace dz
