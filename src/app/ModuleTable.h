#pragma once

#include <QList>
#include <QString>

// The ten modules of the main window with their functions: button labels,
// the buttons' offsets on the module picture, the permission each function
// needs, and the menu bar's captions. Module 10 (help) is in the menu only.
namespace ModuleTable {

constexpr int ModuleCount = 10;
constexpr int HelpModule = 10;
constexpr int NoPermission = -1;

struct Function
{
    QString label;      // button label
    QString menuText;   // menu item caption
    int offset;         // button top relative to the module picture's top
    int permission;     // flag checked before opening, or NoPermission
};

struct Module
{
    QString name;       // band and status-bar name
    QString menuTitle;  // menu bar caption
    QList<Function> functions;
};

// Modules 0 to 10.
const QList<Module> &Modules();
const Module &At(int module);

} // namespace ModuleTable
