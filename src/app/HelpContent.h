#pragma once
#include <QList>
#include <QString>
// The help window's topics in tree order (parents before their children).
namespace HelpContent {
struct Topic
{
    QString caption;  // the node's caption, exactly as in the topic tree
    int depth;        // 0 for a top-level topic, 1 for a sub-topic
    QString text;     // the help text shown for the node
};
const QList<Topic> &Topics();  // 54 entries
}
