#pragma once

#include <QAbstractButton>
#include <QList>
#include <QStringList>
#include <QWidget>

namespace vostal::ui {

// A tab strip whose headers fill as many rows as their captions need, every
// caption whole: Qt's tab bar keeps one row and scrolls. The headers fill a band
// at the strip's top; below it the strip draws the raised panel the pages lie on.
// Tabs are numbered from 1.
//
// Like a tab bar, the strip is one stop in the Tab order, its focus mark on the
// selected header; there the arrows select the previous or next tab, wrapping
// at the ends. Ctrl+Tab and Ctrl+Shift+Tab do the same anywhere in the window.
// Screen readers meet a page tab list of page tabs, the selected one selected.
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
    // The header of a tab, or null.
    QAbstractButton* header(int tab) const;

signals:
    // The player chose another tab.
    void clicked(int tab);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void choose(int tab);
    void chooseNext();
    void choosePrevious();
    void layOutHeaders();
    void announceFocus();

    QList<QAbstractButton*> headers_;
    int bandHeight_;
    int selected_ = 1;
};

} // namespace vostal::ui
