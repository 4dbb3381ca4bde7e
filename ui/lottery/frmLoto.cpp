#include "frmLoto.h"

namespace vostal::ui {

frmLoto::frmLoto(Services& services, QWidget* parent) : QDialog(parent), services_(services)
{
    setObjectName(QStringLiteral("frmLoto"));
    setWindowTitle(QStringLiteral("Национальная лотерея 6 из 39"));
}

} // namespace vostal::ui
