#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

#include <array>

class CalendarHost;
class QComboBox;
class wbButton;

// The calendar date picker: a borderless window with a grid of 6 by 7 day cells (Monday first),
// a month list, a year box and "Ok". The picked day goes back to the opener as a date text in
// the user's date format: through DateSelected, and for the reminder editor (UpdateREonExit set)
// first through the editor's delivery callback with WorkI. Ok and Esc unload the picker.
//
// The object lives as long as its opener keeps it; Load builds the window's controls and Unload
// removes them, while the public variables and ShownMonth/ShownYear keep their values.
class frmCalendar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCells = 42;

    explicit frmCalendar(QWidget* owner = nullptr);
    ~frmCalendar() override;

    // On Ok also hand the date to the reminder editor's date box number WorkI
    // (0 the exact-date box, 1 the start-date box).
    bool UpdateREonExit = false;
    qint32 WorkI = 0;
    // How the date reaches the reminder editor (its Text4_SetDate_FromCalendar); nullptr for none.
    void setHost(CalendarHost* host) { m_host = host; }

    // The whole opening: loads the picker owned by `owner`, places its top-left corner at
    // `topLeft` (screen pixels), shows the month of `dateText` (read in the user's date format)
    // with that day selected, or the current month with no day selected when the text is no date
    // of the years 2000 to 2099, and shows the picker without waiting.
    void openFor(QWidget* owner, const QPoint& topLeft, const QString& dateText);

    void Load();
    void Unload();
    bool isLoaded() const { return m_loaded; }

    // Lays out month m of year y in the grid and clears the selection.
    void UpdateCalendar(qint32 m, qint32 y);
    // Selects cell Index (0..41).
    void DaysLabel_Click(qint16 Index);
    // The Ok button.
    void wbButton1_Click();
    // Applies the month list and the year box (Click of either list, Enter in the year box).
    void applyMonthYear();

    // Geometry of cell i in the window's pixels (its frame: left, top, width, height).
    static QRect cellRect(int i);
    // The first visible cell whose frame holds (x, y), edges included; -1 when none.
    int cellAt(int x, int y) const;

    // State for tests and openers.
    QString dayCaption(int i) const { return m_captions[static_cast<size_t>(i)]; }
    bool dayVisible(int i) const { return !m_captions[static_cast<size_t>(i)].isEmpty(); }
    // The selected cell, or -1 when no day is selected (the marker is hidden).
    int selectedIndex() const { return m_markerIndex; }
    qint32 HoverIndex() const { return m_hoverIndex; }
    // Whether cell HoverIndex is drawn highlighted now.
    bool hoverShown() const { return m_hoverShown; }
    qint32 ShownMonth() const { return m_shownMonth; }
    qint32 ShownYear() const { return m_shownYear; }
    QComboBox* Combo1() const { return m_combo1; }
    QComboBox* Combo2() const { return m_combo2; }
    wbButton* okButton() const { return m_ok; }

signals:
    void DateSelected(const QString& NewDate);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A shown picker takes the keyboard, so Esc and a typed year work at once.
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void hover(int x, int y);
    // Esc and Enter, seen before the control that has the focus; true when handled.
    bool previewKey(QObject* watched, QKeyEvent* key);

    bool m_loaded = false;
    QComboBox* m_combo1 = nullptr;
    QComboBox* m_combo2 = nullptr;
    wbButton* m_ok = nullptr;

    std::array<QString, kCells> m_captions; // "" for a hidden day label
    int m_markerIndex = -1;
    qint32 m_hoverIndex = 0;
    bool m_hoverShown = false;
    qint32 m_shownMonth = 0;
    qint32 m_shownYear = 0;
    qint32 m_lastUpX = 0;
    qint32 m_lastUpY = 0;
    bool m_pressed = false;
    CalendarHost* m_host = nullptr;
};
