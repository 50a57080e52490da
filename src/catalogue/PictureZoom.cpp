/*
 * Holds the fixed zoom steps and moves between them. In and Out look for the nearest step strictly
 * beyond the given percent, so a value between steps, such as 120, goes to 150 or to 100.
 */
#include "PictureZoom.h"

#include <cmath>

const QList<int> &PictureZoom::Steps()
{
    static const QList<int> steps{5, 10, 15, 25, 30, 50, 75, 100, 150, 200, 300, 500, 750, 1000, 2000, 3000, 5000};
    return steps;
}

int PictureZoom::In(int percent)
{
    for (int step : Steps())
        if (step > percent)
            return step;
    return Steps().last();
}

int PictureZoom::Out(int percent)
{
    const QList<int> &steps = Steps();
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        if (*it < percent)
            return *it;
    return steps.first();
}

int PictureZoom::Scaled(int length, int percent)
{
    if (length <= 0)
        return 0;
    // Computing in double with llround keeps length * percent from overflowing int. Example: 3
    // pixels at 5 % is 0.15, which is raised to 1.
    return qMax(1, int(std::llround(double(length) * percent / 100.0)));
}
