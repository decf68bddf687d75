#pragma once

namespace quellor {

// A date and time of day held as the handheld platform's floating-point day count (the OLE
// Automation date): days since 30 December 1899, the fraction being the time of day. Before
// that day the whole part counts back and the fraction still runs forward from midnight, so
// -1.25 is 29 December 1899, 06:00. Only the years 100 to 9999 can be held; the resolution is
// one second.
class OleDate {
public:
    // Calendar fields of a value, with what is derived from them.
    struct Fields {
        int year = 1899;
        int month = 12; // 1 to 12
        int day = 30;
        int hour = 0; // 0 to 23
        int minute = 0;
        int second = 0;
        int dayOfWeek = 6;   // 0 Sunday to 6 Saturday
        int dayOfYear = 364; // 1 for 1 January
    };

    // Day count 0: 30 December 1899, 00:00:00. Valid.
    OleDate() = default;

    // The value of calendar fields. It is valid only when the fields name a real date and time
    // in the years 100 to 9999, that is when converting them to the day count and back gives
    // the same fields (31 April, 24:00 or a second of 60 do not).
    static OleDate fromFields(int year, int month, int day, int hour, int minute, int second);

    // The value of a day count; valid when it lies in the years 100 to 9999.
    static OleDate fromDayCount(double days);

    bool isValid() const { return m_valid; }
    double dayCount() const { return m_days; }

    // The calendar fields, rounded to the nearest second. For an invalid value, those of day
    // count 0.
    Fields fields() const;

private:
    OleDate(double days, bool valid) : m_days(days), m_valid(valid) {}

    double m_days = 0.0;
    bool m_valid = true;
};

} // namespace quellor
