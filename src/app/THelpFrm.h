#pragma once

#include <QDialog>

class QLabel;
class QTreeWidget;

// "帮助": the topic tree on the left and the chosen topic's text on the right.
class THelpFrm : public QDialog
{
    Q_OBJECT
public:
    explicit THelpFrm(QWidget *parent = nullptr);

    // Shows the topic at position `index` of the tree (parents before children).
    void ShowTopic(int index);
    QString TitleText() const;
    QString BodyText() const;
    QTreeWidget *Tree() const { return m_tree; }

private:
    QTreeWidget *m_tree = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_body = nullptr;
};
