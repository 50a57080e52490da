#include "ChartRules.h"

#include "NumberFormat.h"

#include <QLocale>
#include <algorithm>

namespace ChartRules {

QList<ChartPoint> PieSlices(QList<ChartPoint> rows, int maxSlices)
{
    rows.removeIf([](const ChartPoint &p) { return !(p.value > 0); });
    std::stable_sort(rows.begin(), rows.end(), [](const ChartPoint &a, const ChartPoint &b) {
        return a.value != b.value ? a.value > b.value : a.label < b.label;
    });
    if (maxSlices < 2 || rows.size() <= maxSlices)
        return rows;
    const qsizetype kept = maxSlices - 1;
    double rest = 0;
    for (qsizetype i = kept; i < rows.size(); ++i)
        rest += rows[i].value;
    const int folded = int(rows.size() - kept);
    rows.resize(kept);
    rows.append({OthersLabel(folded), rest});
    return rows;
}

QString OthersLabel(int count)
{
    return QStringLiteral("其他(%1项)").arg(count);
}

QString NoStyleLabel()
{
    return QStringLiteral("(无规格)");
}

QString ChartFigure(double value)
{
    const double cents = RoundCents(value);
    QString text = QLocale(QLocale::English).toString(cents, 'f', 2);
    if (text.endsWith(QLatin1String(".00")))
        text.chop(3);
    else if (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text;
}

} // namespace ChartRules
