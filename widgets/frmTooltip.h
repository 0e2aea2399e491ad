#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

// The help tooltip window: a borderless box (background 0xF3F3F3, a 1-pixel frame in the window
// text colour) with a bold, underlined title at 4,4 and the text lines below it from 12,24, one
// line every 14 pixels. It never takes the focus, so the window it helps with stays active.
class frmTooltip : public QWidget
{
    Q_OBJECT
public:
    struct Line
    {
        QString text;
        int top = 0;
        int width = 0;
    };

    explicit frmTooltip(QWidget* owner = nullptr);

    void setTitle(const QString& title);
    const QString& title() const { return m_title; }

    // Lays out the lines of Text (CR LF separated) and sizes the window. "--" lines are gaps of
    // 8 pixels. With WordWrap_MaxWidth above 0 a wider line is broken at the last space that
    // leaves a part no wider; a line whose first word alone is wider is broken after that word.
    // Justified pads each broken part with spaces between its words while it still fits.
    void Set_Text_and_Size(const QString& Text, qint32 WordWrap_MaxWidth, bool Justified);

    // The lines as laid out by the last Set_Text_and_Size.
    const std::vector<Line>& lines() const { return m_lines; }

    // How wide a text line is drawn; the window's font by default. Tests set a fixed measure.
    void setMeasure(std::function<int(const QString&)> measure) { m_measure = std::move(measure); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int measure(const QString& s) const;
    QString justify(const QString& s, int maxWidth) const;

    QString m_title;
    std::vector<Line> m_lines;
    std::function<int(const QString&)> m_measure;
};
