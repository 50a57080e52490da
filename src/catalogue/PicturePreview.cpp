/*
 * Picks the picture file that stands for a product. ChooseFile finds the product's folder under
 * the picture root through ProductPictures and builds the style name stem. ChooseName then picks
 * among the folder's picture names, and ChooseFile returns the chosen name as a full path.
 */
#include "PicturePreview.h"

#include "PdtDefineInfo.h"
#include "ProductPictures.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

QString PicturePreview::ChooseName(const QStringList &names, const QString &styleStem)
{
    if (names.isEmpty())
        return QString();
    // Matches the stem followed by "[digits]" and one extension, in any case; escape keeps
    // characters of the stem, such as brackets, literal. Example: with stem "Coat red", the names
    // "Coat red[3].jpg" and "Coat red[1].png" give the [1] file.
    const QRegularExpression styleForm(QStringLiteral("^") + QRegularExpression::escape(styleStem) +
                                           QStringLiteral("\\[(\\d+)\\]\\.[^.]*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    QString numbered;
    qlonglong lowest = -1;
    QString begun;
    for (const QString &name : names) {
        const QRegularExpressionMatch m = styleForm.match(name);
        if (m.hasMatch()) {
            const qlonglong n = m.captured(1).toLongLong();
            // The comparison is strict, so for equal numbers the earlier name in the list is kept.
            if (lowest < 0 || n < lowest) {
                lowest = n;
                numbered = name;
            }
        } else if (begun.isEmpty() && !styleStem.isEmpty() &&
                   QFileInfo(name).completeBaseName().startsWith(styleStem, Qt::CaseInsensitive)) {
            begun = name;
        }
    }
    if (!numbered.isEmpty())
        return numbered;
    if (!begun.isEmpty())
        return begun;
    return names.first();
}

QString PicturePreview::ChooseFile(const QString &root, const PdtDefineInfo &product, const QString &styleSuffix)
{
    if (!ProductPictures::RootIsSet(root))
        return QString();
    const QString folder = ProductPictures::NodeFolder(root, product.PdtCode);
    if (folder.isEmpty() || !QDir(folder).exists())
        return QString();
    // The style name form without its sequence number and extension.
    QString stem = ProductPictures::StyleFileName(product, styleSuffix, QString(), QString());
    // StyleFileName, given an empty sequence and file name, ends in "[]" with no extension;
    // chop(2) removes those two characters, leaving the name plus the style suffix.
    stem.chop(2);
    const QString name = ChooseName(ProductPictures::PictureFiles(folder), stem);
    return name.isEmpty() ? QString() : QDir(folder).filePath(name);
}
