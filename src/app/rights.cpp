#include "app/rights.h"

#include "app/sharedstate.h"

#include <QApplication>
#include <QSqlQuery>
#include <QWidget>

const QVector<RightControl>& rightsTable()
{
    static const QVector<RightControl> table = {
        {1, "FormTamirat", "SpeedButton1"},
        // Whoever may receive a device may print its intake ticket again.
        {1, "FormTamirat", "SpeedButton11"},
        // And its device label.
        {1, "FormTamirat", "SpeedButton12"},
        {2, "FormTamirat", "SpeedButton2"},
        {3, "FormTamirat", "SpeedButton9"},
        {4, "FormTamirat", "SpeedButton3"},
        {5, "FormTamirat", "SpeedButton7"},
        {6, "FormTamirat", "SpeedButton4"},
        {7, "FormTamirat", "SpeedButton5"},
        {8, "FormTamirat", "SpeedButton6"},
        {9, "FormTamirat", "SpeedButton10"},
        {10, "FormMain_nemodar", "Image4"},
        {10, "FormMain_nemodar", "Label1"},
        // The cash-up reads money like the work report, under the same right.
        {10, "FormMain_nemodar", "Image5"},
        {10, "FormMain_nemodar", "Label5"},
        {11, "FormMain_nemodar", "Image1"},
        {11, "FormMain_nemodar", "Label2"},
        {12, "FormMain_nemodar", "Image2"},
        {12, "FormMain_nemodar", "Label3"},
        {13, "FormTamirkaran", "SpeedButton5"},
        {14, "FormTamirkaran", "SpeedButton6"},
        {15, "FormTamirkaran", "SpeedButton7"},
        {16, "FormTamirkaran", "SpeedButton1"},
        {16, "FormTamirkaran", "SpeedButton3"},
        {17, "FormMain", "Image11"},
        {17, "FormMain", "Label11"},
        {17, "FormMain_Other", "Image5"},
        {17, "FormMain_Other", "Label5"},
        {17, "FormMain_Other", "Image6"},
        {17, "FormMain_Other", "Label6"},
        {20, "FormTamirat", "SpeedButton8"},
    };
    return table;
}

void applyRights(QWidget* screen, const std::array<bool, 20>& rights)
{
    const QString name = screen->objectName();
    for (const RightControl& entry : rightsTable()) {
        if (name != QLatin1String(entry.screen))
            continue;
        if (QWidget* control = screen->findChild<QWidget*>(QLatin1String(entry.control)))
            control->setEnabled(rights[size_t(entry.right - 1)]);
    }
}

void applyRightsEverywhere(const std::array<bool, 20>& rights)
{
    for (QWidget* window : QApplication::allWidgets())
        if (window->isWindow())
            applyRights(window, rights);
}

void user_access(SharedState& state, const std::array<bool, 20>& rights)
{
    state.Rights = rights;
    state.CanBackup = state.hasRight(18);
    state.CanRestore = state.hasRight(19);
    applyRightsEverywhere(state.Rights);
}
