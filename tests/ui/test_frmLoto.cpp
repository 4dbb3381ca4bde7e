#include "ui/lottery/frmLoto.h"

#include <QtTest>

class TestFrmLoto : public QObject {
    Q_OBJECT
};

QTEST_MAIN(TestFrmLoto)
#include "test_frmLoto.moc"
