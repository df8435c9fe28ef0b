// Due dates from the three numbers of a payment mode.
#include "reference/due_date.h"

#include <QDate>
#include <gtest/gtest.h>

using kv::reference::due_date;

namespace {

struct Case {
    const char* from;
    double a, b, c;
    const char* due;
};

QDate d(const char* text) { return QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd/MM/yyyy")); }

TEST(DueDate, FollowsTheMonthsTheDaysTheEndOfMonthAndTheFixedDay) {
    const Case cases[] = {
        {"10/01/2024", 1, 1, 15, "15/03/2024"},  // 10/02, end of month 29/02, past the 15th: March
        {"10/01/2024", 0, 0, 0, "10/01/2024"},   // no term: the document date
        {"31/01/2024", 0, 1, 0, "29/02/2024"},   // day brought back in a leap year
        {"31/01/2023", 0, 1, 0, "28/02/2023"},
        {"31/01/2000", 0, 1, 0, "29/02/2000"},
        {"31/01/2100", 0, 1, 0, "28/02/2100"},   // 2100 is no leap year
        {"31/07/2024", 0, 7, 0, "28/02/2025"},   // seven months, into the next year
        {"15/11/2024", 0, 2, 0, "15/01/2025"},   // December -> January
        {"25/12/2024", 0, 8, 0, "04/01/2025"},   // B 8: ten days
        {"20/12/2024", 0, 9, 0, "03/02/2025"},   // B 9: forty-five days
        {"10/01/2024", 1, 9, 10, "10/03/2024"},  // 24/02, end of month 29/02, past the 10th
        {"15/12/2024", 1, 0, 0, "31/12/2024"},
        {"15/12/2024", 1, 0, 5, "05/01/2025"},   // past the 5th of December: January of the next year
        {"03/04/2024", 1, 0, 5, "05/05/2024"},
        {"08/06/2024", 0, 0, 10, "10/06/2024"},
        {"12/06/2024", 0, 0, 10, "10/07/2024"},
        {"10/06/2024", 0, 0, 10, "10/06/2024"},  // on the day itself: this month
        {"10/03/2024", 1, 1, 31, "30/04/2024"},  // a day the month lacks: its last day
        {"15/02/2023", 0, 0, 30, "28/02/2023"},
        {"10/01/2024", 2, 0, 0, "10/01/2024"},   // another value of A means nothing
        {"10/01/2024", 0, -1, -3, "10/01/2024"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(due_date(d(k.from), k.a, k.b, k.c), d(k.due))
            << k.from << " A=" << k.a << " B=" << k.b << " C=" << k.c;
    }
}

// The cases of the confirmation invoicing, whose B may hold a half month, and delays of a year.
TEST(DueDate, HalfMonthsAndDelaysOfTenMonthsOrMore) {
    const Case cases[] = {
        {"10/01/2024", 0, 1, 0, "10/02/2024"},
        {"31/01/2023", 0, 1, 0, "28/02/2023"},   // the day brought back to the end of February
        {"10/01/2024", 1, 1, 0, "29/02/2024"},   // end of month, leap year
        {"10/01/2023", 1, 1, 0, "28/02/2023"},
        {"10/01/2024", 1, 2, 0, "31/03/2024"},   // the 29th of a leap year is February's only
        {"10/01/2024", 1, 1, 15, "15/03/2024"},  // end of February is past the 15th
        {"05/03/2024", 0, 0, 10, "10/03/2024"},
        {"12/03/2024", 0, 0, 10, "10/04/2024"},
        {"20/01/2023", 0, 1.5, 0, "07/03/2023"},  // February plus 15 days runs past the 28th
        {"20/12/2023", 0, 0.5, 0, "04/01/2024"},  // into the next year
        // The half month counts from the day kept, before it is brought into its month:
        // "31/02/2023" + 15 = the 46th day from the 1st of February.
        {"31/01/2023", 0, 1.5, 0, "18/03/2023"},
        {"31/01/2024", 0, 1.5, 0, "17/03/2024"},  // the same in a leap year
        {"31/01/2023", 0, 0.5, 0, "15/02/2023"},
        {"31/12/2023", 0, 2.5, 0, "17/03/2024"},
        {"14/01/2024", 0, 1.5, 0, "29/02/2024"},  // still inside a leap February
        {"31/01/2023", 0, 1.25, 0, "18/03/2023"},  // any fractional part is a half month
        {"31/01/2023", 1, 1.5, 0, "31/03/2023"},  // then the end of that month
        {"31/01/2023", 0, 1.5, 10, "10/04/2023"},  // then the next 10th
        {"25/12/2024", 0, 8.5, 0, "19/01/2025"},  // ten days, then the half month
        // Ten months and more are that many months, never no delay.
        {"31/01/2023", 0, 10, 0, "30/11/2023"},
        {"15/03/2023", 0, 11, 0, "15/02/2024"},
        {"10/01/2024", 0, 12, 0, "10/01/2025"},
        {"29/02/2024", 0, 12, 0, "28/02/2025"},
        {"31/01/2023", 1, 13, 0, "29/02/2024"},
        {"15/06/2023", 0, 25, 0, "15/07/2025"},
        {"31/03/2023", 0, 10.5, 0, "15/02/2024"},
        {"10/01/2024", 2, 10, 0, "10/11/2024"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(due_date(d(k.from), k.a, k.b, k.c), d(k.due))
            << k.from << " A=" << k.a << " B=" << k.b << " C=" << k.c;
    }
}

TEST(DueDate, AnInvalidDateHasNoDueDate) { EXPECT_FALSE(due_date(QDate(), 1, 1, 15).isValid()); }

}  // namespace
