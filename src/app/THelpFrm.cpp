/*
 * Builds the fixed-size help dialog: a coloured header with the app icon and title, a topic tree
 * on the left, and a scrolling page on the right with one topic's caption and text. The tree is
 * filled in order from HelpContent's topic list, and each item stores its index in that list. When
 * the current item changes, that index goes to ShowTopic, which looks the topic up in the same
 * list again. The first topic is shown as soon as the dialog is built.
 */
#include "THelpFrm.h"

#include "Artwork.h"
#include "HelpContent.h"
#include "ShippedTexts.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Item data role holding the topic's index in HelpContent::Topics(); it is placed above
// Qt::UserRole so it stays clear of Qt's own roles.
constexpr int kIndexRole = Qt::UserRole + 1;
}

THelpFrm::THelpFrm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("THelpFrm"));
    setWindowTitle(QStringLiteral("帮助"));

    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("pnlHelpHeader"));
    header->setGeometry(0, 0, 640, 64);
    header->setAutoFillBackground(true);
    QPalette pal = header->palette();
    pal.setColor(QPalette::Window, QColor(34, 82, 151));
    header->setPalette(pal);
    auto *logo = new QLabel(header);
    logo->setPixmap(Artwork::AppIcon().pixmap(44, 44));
    logo->setGeometry(14, 10, 44, 44);
    auto *caption = new QLabel(ShippedTexts::ProductTitle() + QStringLiteral("帮助"), header);
    caption->setObjectName(QStringLiteral("lblHelpCaption"));
    QFont f = caption->font();
    f.setPixelSize(20);
    f.setBold(true);
    caption->setFont(f);
    caption->setStyleSheet(QStringLiteral("color: white;"));
    caption->setGeometry(70, 10, 560, 44);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("treeTopics"));
    m_tree->header()->hide();
    m_tree->setGeometry(6, 70, 228, 470);
    // Only two levels are built. A depth-0 topic becomes a top-level item and the parent of the
    // topics after it. Any other depth hangs under the last depth-0 item, and a nested topic that
    // comes before any depth-0 topic becomes top-level.
    QTreeWidgetItem *parentItem = nullptr;
    const QList<HelpContent::Topic> &topics = HelpContent::Topics();
    for (int i = 0; i < topics.size(); ++i) {
        QTreeWidgetItem *item = topics[i].depth == 0 || !parentItem
            ? new QTreeWidgetItem(m_tree, QStringList(topics[i].caption))
            : new QTreeWidgetItem(parentItem, QStringList(topics[i].caption));
        // The index is stored rather than the caption, so ShowTopic finds the right topic even
        // when captions repeat.
        item->setData(0, kIndexRole, i);
        if (topics[i].depth == 0)
            parentItem = item;
    }
    // Every branch starts open, so all topics are visible without clicking.
    m_tree->expandAll();

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrHelp"));
    scroll->setGeometry(240, 70, 394, 470);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    m_title = new QLabel(page);
    m_title->setObjectName(QStringLiteral("lblTopicTitle"));
    m_title->setAutoFillBackground(true);
    QPalette titlePal = m_title->palette();
    titlePal.setColor(QPalette::Window, QColor(214, 226, 244));
    m_title->setPalette(titlePal);
    QFont tf = m_title->font();
    tf.setPixelSize(16);
    tf.setBold(true);
    m_title->setFont(tf);
    m_title->setMargin(6);
    m_body = new QLabel(page);
    m_body->setObjectName(QStringLiteral("lblTopicText"));
    m_body->setWordWrap(true);
    // The fixed width makes the label wrap inside the scroll area, whose horizontal bar is turned
    // off.
    m_body->setFixedWidth(340);
    // Plain text, so characters such as < in a topic appear as typed instead of being read as
    // rich-text markup.
    m_body->setTextFormat(Qt::PlainText);
    m_body->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_title);
    layout->addWidget(m_body);
    layout->addStretch();
    scroll->setWidget(page);
    // A resizable page lets the layout's stretch fill short topics, while long ones make the page
    // taller and scroll vertically.
    scroll->setWidgetResizable(true);

    // currentItemChanged may pass a null item, for example when the tree is cleared; those calls
    // are skipped.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            ShowTopic(item->data(0, kIndexRole).toInt());
    });
    // Fills the page so the dialog does not open blank. If the topic list is empty, ShowTopic
    // returns and the labels stay empty.
    ShowTopic(0);
    setFixedSize(640, 546);
}

void THelpFrm::ShowTopic(int index)
{
    const QList<HelpContent::Topic> &topics = HelpContent::Topics();
    // An out-of-range index, including any index when the list is empty, leaves the page as it
    // was.
    if (index < 0 || index >= topics.size())
        return;
    m_title->setText(topics[index].caption);
    // Tabs of the texts are shown as a small indent.
    QString text = topics[index].text;
    // Each tab becomes four spaces, so "\tA" is shown as four spaces followed by A.
    text.replace(QLatin1Char('\t'), QStringLiteral("    "));
    m_body->setText(text);
}

QString THelpFrm::TitleText() const
{
    return m_title->text();
}

QString THelpFrm::BodyText() const
{
    return m_body->text();
}
