#pragma once

// Option values shared by columns, amount lines and text elements (16-bit in records and files).

// How an amount is formatted in its column.
enum ColumnTypes : short { ColumnUnits = 0, ColumnCurrency = 1, ColumnPercent = 2, ColumnRatio = 3 };

enum ColumnJustifications : short { JustifyLeft = 0, JustifyCenter = 1, JustifyRight = 2 };

// When an amount line prints.
enum PrintTests : short {
    AlwaysPrint = 0,
    NotWhenZero = 1,
    OnlyWhenCredit = 2,
    OnlyWhenDebit = 3,
    OnlyWhenCreditOrZero = 4,
    OnlyWhenDebitOrZero = 5,
    NeverPrint = 6
};
