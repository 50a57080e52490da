#pragma once

#include "CatalogueFixture.h"
#include "PdtStyleDao.h"
#include "Unprivileged.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

// A catalogue of 服装 (P01) with the product T恤 (P0101, styles 颜色 and 尺码)
// and the product "Tom's 帽子 大" (P02, no styles), and a picture root in a
// temporary folder whose name holds Chinese text, a space and an apostrophe.
class PictureTest : public CatalogueTest
{
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        if (IsSkipped())
            return;
        storeNode("P01", "P", true, 1, 0, QStringLiteral("服装"));
        storeNode("P0101", "P01", false, 1, 0, QStringLiteral("T恤"));
        storeNode("P02", "P", false, 2, 1, QStringLiteral("Tom's 帽子 大"));
        PdtStyleDao styles;
        const int colour = styles.AddGroup(QStringLiteral("颜色"));
        styles.AddValue(colour, QStringLiteral("红色"));
        const int size = styles.AddGroup(QStringLiteral("尺码"));
        styles.AddValue(size, QStringLiteral("XL"));
        styles.ReplaceBindings(QStringLiteral("P0101"),
                               {StyleInfo{QString(), QStringLiteral("颜色"), colour},
                                StyleInfo{QString(), QStringLiteral("尺码"), size}});
        ProductTree::LoadMaster();
        ASSERT_TRUE(m_temp.isValid());
        m_root = m_temp.path() + QStringLiteral("/商品 图片 Tom's");
        ASSERT_TRUE(QDir().mkpath(m_root));
    }

    // A picture file of `size` filled with `colour`, in the format of its name.
    static void makePicture(const QString &path, const QSize &size = QSize(40, 30),
                            const QColor &colour = Qt::red)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(path)) << path.toStdString();
    }

    static void writeText(const QString &path, const QByteArray &text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    QString tShirtFolder() const
    {
        return m_root + QStringLiteral("/[P]所有类别/[P01]服装/[P0101]T恤");
    }

    QTemporaryDir m_temp;
    QString m_root;
};
