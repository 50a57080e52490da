#pragma once

#include <QHash>
#include <QMainWindow>
#include <functional>

class QDialog;
class QLabel;
class ModulePanel;
class TFrmContainer;

// The hub of the program: the module bands on the left, the chosen module's
// picture and function buttons on the right, the menu bar with every
// function, and the status bar. Every function opens its window modally
// after the permission check. Closing asks for confirmation, remembers the
// module shown last and writes the exit backup.
class TMainFrm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TMainFrm(QWidget *parent = nullptr);
    ~TMainFrm() override;

    using WindowFactory = std::function<QDialog *(QWidget *parent)>;
    // Registers the window of function (m, j). It is created on first use
    // and kept for the rest of the run. A function without a window shows a
    // notice that it is not available yet.
    // `beforeShow` runs each time before the window is shown (for windows
    // that take an argument, such as the party kind).
    void RegisterWindow(int module, int function, WindowFactory factory,
                        std::function<void(QDialog *)> beforeShow = {});
    // Tests replace how a window is shown (by default QDialog::exec).
    void SetModalRunner(std::function<void(QDialog *)> runner);

    // Opens function (m, j) after its permission check.
    void OpenModuleFunction(int module, int function);
    void ShowModule(int module);

    int CurrentModule() const { return m_currentModule; }
    int MainModuleId() const { return m_mainModuleId; }
    int CurrentFunction() const { return m_currentFunction; }
    TFrmContainer *Container() const { return m_container; }
    ModulePanel *Modules() const { return m_panel; }
    // The whole text of a status panel (shown ending in "…" when it is
    // wider than the panel; the tooltip then shows it whole).
    QString StatusPanelText(int panel) const;
    // The status bar's text for this computer's installation role.
    static QString RoleStatusText(bool isClient);
    // The books at `dataPath` as the status bar names them: the file's name
    // or the database and server, or (`whole`) the full path or location.
    static QString BooksStatusText(const QString &dataPath, bool whole);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildMenus();
    void buildStatusBar();
    void refreshDate();
    void refreshRole();
    void chooseModule(int module);
    // `tip` is the tooltip when it says more than `text`.
    void setStatus(int panel, const QString &text, const QString &tip = QString());
    QDialog *windowFor(int module, int function);

    ModulePanel *m_panel = nullptr;
    TFrmContainer *m_container = nullptr;
    QList<QLabel *> m_status;
    int m_currentModule = 0;
    int m_mainModuleId = 0;
    int m_currentFunction = -1;
    bool m_exiting = false;
    QHash<int, WindowFactory> m_factories;
    QHash<int, std::function<void(QDialog *)>> m_beforeShow;
    QHash<int, QDialog *> m_windows;
    std::function<void(QDialog *)> m_runModal;
};
