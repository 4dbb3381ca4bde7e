#pragma once

#include "ui/services/services.h"

#include <QDialog>

namespace vostal::ui {

// The lottery ticket: mark six of the numbers 1 to 39 and register it.
class frmLoto : public QDialog {
    Q_OBJECT

public:
    frmLoto(Services& services, QWidget* parent);

private:
    Services& services_;
};

} // namespace vostal::ui
