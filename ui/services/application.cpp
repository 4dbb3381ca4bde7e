#include "application.h"

#include "look.h"

#include <QApplication>

namespace vostal::ui {

void setUpApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("vostal"));
    QGuiApplication::setDesktopFileName(QStringLiteral("vostal"));
    applyGameLook(app);
}

} // namespace vostal::ui
