#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

// The cards of the reminder editor's list: which reminders a filter lists, where each card
// stands and what it shows. Built from ReminderTable; the window only places the widgets.
namespace ReminderCardList {

inline constexpr int kCardHeight = 69; // a card's frame
inline constexpr int kCardGap = 4;     // white between two cards
inline constexpr int kCardStep = kCardHeight + kCardGap;
inline constexpr int kInnerHeight = 560; // the list viewport's inner height, full-size window

// Colours of a card (0xBBGGRR).
inline constexpr quint32 kFrameBorder = 0x808080;
inline constexpr quint32 kFrameFill = 0xE0C0C0; // shown only while the card is selected
inline constexpr quint32 kTextBack = 0xFFFFFF;  // text box, normal look
inline constexpr quint32 kTextBackSelected = 0xE0C0C0;
inline constexpr quint32 kIconBack = 0xE0FFFF; // icon backdrop, normal look
inline constexpr quint32 kIconBackSelected = 0xEFE2E0;
inline constexpr quint32 kTitleText = 0xC00000;
inline constexpr quint32 kTitleBack = 0xE5D0D0;
inline constexpr quint32 kNextRunBack = 0xDFD2D0;
inline constexpr quint32 kNextRunToday = 0xFF0000; // blue
inline constexpr quint32 kNextRunOther = 0x000000;
inline constexpr quint32 kDisabledNote = 0x0000FF; // red

// What one card shows.
struct CardView
{
    qint32 slot = -1;
    int top = 0;
    QString title;
    QString text;
    bool tickShown = false; // the Enabled box
    bool noteShown = false; // "Disabled for the rest of the day"
    QString icon;           // rs_Icon as stored
    bool iconGrey = false;  // grey when the reminder is off
    QString nextRunText;
    bool nextRunToday = false;
};

// The top of card row `row`.
constexpr int cardTop(int row)
{
    return kCardStep * row;
}
// The height of the list surface for `count` cards.
constexpr int listHeight(int count)
{
    return kCardStep * count;
}
// The scroll bar's maximum for `count` cards in a viewport of `innerHeight`; 0 when they fit
// (the scroll bar is then disabled).
int scrollMaximum(int count, int innerHeight);

// "(Today)", "(Tomorrow)", "(" + the long date + ")", or "( )" for no next run day (-1).
QString nextRunText(qint32 nextDay, qint32 today);

// The slots the filter's text lists: every slot in use and not pending, in table order, whose
// reminder is listed under the filter (CategoryFilter::listedUnder). Reads nothing of a reminder
// but its category, and not even that under "-- (All)".
std::vector<qint32> listedSlots(const QString& filterText);

// The cards for the filter's text, one for each of listedSlots. `today` is today's DayNumber.
std::vector<CardView> build(const QString& filterText, qint32 today);

// One card as the list shows it, from the reminder in `slot` now (an empty card when the slot
// holds none).
CardView viewOf(qint32 slot, int row, qint32 today);

} // namespace ReminderCardList
