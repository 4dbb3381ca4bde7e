/*
 * Tests how uniform random numbers become lottery numbers from 1 to 39 and how a quick pick
 * gathers six different ones. A scripted source replaces the random generator, which makes each
 * result predictable and records the calls made on it. The quick pick test then compares both the
 * numbers and that record.
 */
#include "core/lottery.h"

#include <QtTest>
#include <cmath>
#include <stdexcept>

using namespace vostal;

namespace {

// Answers the scripted numbers and logs every call, so the order of reseeding
// and drawing shows; running out is an error instead of an endless redraw.
class LoggingSource final : public RandomSource {
public:
    explicit LoggingSource(QList<float> numbers) : numbers_(std::move(numbers)) {}

    QStringList calls;

    void reseedFromTimeOfDay() override { calls << QStringLiteral("reseed"); }
    float nextUniform() override
    {
        if (next_ >= numbers_.size())
            throw std::out_of_range("the script ran out of numbers");
        // Logged after the bounds check, so the record holds only draws that were answered.
        calls << QStringLiteral("draw");
        return numbers_[next_++];
    }

private:
    QList<float> numbers_;
    qsizetype next_ = 0;
};

// The largest single-precision number below 1.
const float kJustBelowOne = std::nextafter(1.0f, 0.0f);

} // namespace

class TestLottery : public QObject {
    Q_OBJECT

private slots:
    void drawCoversOneToThirtyNine_data()
    {
        QTest::addColumn<float>("uniform");
        QTest::addColumn<int>("number");
        // The rows sit on the edges of equal slices of 1/39, about 0.02564. Number n belongs to
        // the slice from (n-1)/39 up to n/39: 0.5 * 39 is 19.5, whose whole part 19 plus 1 gives
        // 20.
        QTest::newRow("zero") << 0.0f << 1;
        QTest::newRow("just below 1/39") << 0.02564f << 1;
        QTest::newRow("just above 1/39") << 0.02565f << 2;
        QTest::newRow("half") << 0.5f << 20;
        QTest::newRow("just below 38/39") << 0.97435f << 38;
        // The top of the range must still give 39; rounding up to 40 would leave the range.
        QTest::newRow("just below one") << kJustBelowOne << 39;
    }

    void drawCoversOneToThirtyNine()
    {
        QFETCH(float, uniform);
        QFETCH(int, number);
        LoggingSource source({uniform});
        QCOMPARE(drawLotteryNumber(source), number);
    }

    void quickPickDrawsSixDistinct_data()
    {
        QTest::addColumn<QList<float>>("uniforms");
        QTest::addColumn<QList<int>>("picks");

        QTest::newRow("no repeats") << QList<float>{0.0f, 0.5f, kJustBelowOne, 0.1f, 0.3f, 0.7f}
                                    << QList<int>{1, 20, 39, 4, 12, 28};
        // 0.51 and 0.5 both give 20, 0.01 and 0 both give 1.
        QTest::newRow("repeats drawn again")
            << QList<float>{0.5f, 0.51f, 0.0f, 0.01f, 0.5f, 0.1f, 0.2f, 0.3f, 0.4f} << QList<int>{20, 1, 4, 8, 12, 16};
        // The sixth and seventh numbers give 1 and 4 again, the first two picks, so an eighth draw
        // is needed to reach 20.
        QTest::newRow("a repeat of an earlier pick, not only the last")
            << QList<float>{0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.0f, 0.1f, 0.5f} << QList<int>{1, 4, 8, 12, 16, 20};
    }

    void quickPickDrawsSixDistinct()
    {
        QFETCH(QList<float>, uniforms);
        QFETCH(QList<int>, picks);
        LoggingSource source(uniforms);

        const auto drawn = quickPick(source);

        // The picks are expected in the order drawn, not sorted.
        QCOMPARE(QList<int>(drawn.begin(), drawn.end()), picks);
        // Reseeded once, before the first draw, and every scripted number used.
        QStringList expected{QStringLiteral("reseed")};
        // One draw is due per scripted number: a surplus draw throws in the source, and a missing
        // one leaves the record too short.
        for (qsizetype i = 0; i < uniforms.size(); ++i)
            expected << QStringLiteral("draw");
        QCOMPARE(source.calls, expected);
    }
};

QTEST_APPLESS_MAIN(TestLottery)
#include "test_lottery.moc"
