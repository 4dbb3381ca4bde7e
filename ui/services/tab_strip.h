#pragma once

#include <QAbstractButton>
#include <QList>
#include <QStringList>
#include <QWidget>

namespace vostal::ui {

// A tab strip whose headers fill as many rows as their captions need, every
// caption whole: Qt's tab bar keeps one row and scrolls. The headers fill a band
// at the strip's top; below it the strip draws the raised panel the pages lie on.
// Tabs are numbered from 1. The mouse and the keyboard (arrows on a focused
// header, Ctrl+Tab and Ctrl+Shift+Tab anywhere in the window) switch tabs.
class TabStrip : public QWidget {
    Q_OBJECT

public:
    TabStrip(const QStringList& captions, int bandHeight, QWidget* parent);

    int selectedTab() const { return selected_; }
    int tabCount() const { return static_cast<int>(headers_.size()); }
    // Selects a tab without raising clicked(): code that selects knows it did.
    void setSelectedTab(int tab);
    // A header's place in the strip, for tests and screenshots.
    QRect headerRect(int tab) const;

signals:
    // The player chose another tab.
    void clicked(int tab);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void choose(int tab);
    void layOutHeaders();

    QList<QAbstractButton*> headers_;
    int bandHeight_;
    int selected_ = 1;
};

} // namespace vostal::ui
