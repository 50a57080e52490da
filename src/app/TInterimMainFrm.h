#pragma once

#include <QMainWindow>

class QLabel;

// The main window of the session until the full module window is built:
// shows who is logged in and reaches the database settings.
class TInterimMainFrm : public QMainWindow
{
    Q_OBJECT
public:
    explicit TInterimMainFrm(QWidget *parent = nullptr);

    QString WelcomeText() const;

private:
    QLabel *m_welcome = nullptr;
};
