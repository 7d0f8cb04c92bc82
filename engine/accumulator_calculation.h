#pragma once

class GeneralPrintInfo;

// Computes the accumulator values of a print run, once, before any statement prints.
//
// Every accumulator that a design of the run names (names merged without regard to case) gets one
// value for each statement of the run and for each statement of every entity-comparison design, or
// one value for the whole run when the run has no statements. The values go to the value lists of
// the statement records (`accum_values`) or of the job record (`m_accum_values`), one entry per name,
// in the names' order without regard to case; a name that no accumulator has stays 0 and valid.
// The designs' own name lists are released.
//
// The GL is read in account order with as few fetches as the ranges allow:
// - full-account ranges: one pass from the lowest range start, jumping from an account that no
//   range holds to the next range start above it and dropping the ranges it has passed; every
//   statement takes what it reads, whole;
// - base-account ranges: one pass per distinct prefix row of the statements (a row that another row
//   with the same partners already covers is not scanned again), jumping the same way inside each
//   prefix combination of the row and on to the next combination when no range start lies above;
//   the statements whose rows take the account and carry the same partners take the row's share.
// Example: ranges 1000-1999 and 3000-3999 over accounts 01-B1-1000, 01-B1-2500, 01-B2-1000 and
// 01-B2-2500, scanned for the row "A 01, every B": 01-B1-1000 is held; 01-B1-2500 is not, so the
// scan seeks 01-B1-3000 and lands on 01-B2-1000 (held); 01-B2-2500 seeks 01-B2-3000 and finds no
// more accounts of 01.
//
// The accumulators are the job record's collection; when it holds none, the collection that record
// security judged the run on (shared with its manager), or else the accumulators file read now.
// A GL read that fails part-way leaves the values it would have added invalid.
void calculate_accumulators(GeneralPrintInfo* job);
