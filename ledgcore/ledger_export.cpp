/*
 * Turns stored ledger and rights data into CSV tables, and reads rights tables back into the
 * rights store. export_ledger sets the header from import_columns, then runs one query per kind
 * through each_row, whose callback appends rows in that same column order. Keys are cut into
 * sections by the account-key definition in use, so the definition must match the store before an
 * export begins. export_rights and import_rights work on a folder's rights store instead, and
 * import_rights writes only after every line has passed its checks.
 */
#include "ledgcore/ledger_export.h"

#include "ledgcore/activity.h"
#include "platform/core/account_key.h"
#include "platform/core/text.h"
#include "platform/security/record_security.h"

#include <array>
#include <functional>

namespace ledgcore {

namespace {

// The same index order, accrual first and cash second, is used for the activity and for the two
// halves of a stored budget.
const char* basis_name(std::size_t basis) {
    return basis == 0 ? "accrual" : "cash";
}

// Cuts a key into its sections `from` to `to` (1 A ... 5 suffix) with the definition in use; a
// section the definition leaves out is empty.
std::vector<std::string> key_parts(const std::string& key, int from, int to) {
    const auto& d = platform::xk_definition();
    std::vector<std::string> parts;
    std::size_t at = 0;
    for (int s = from; s <= to; ++s) {
        const auto width = static_cast<std::size_t>(d.width[static_cast<std::size_t>(s)]);
        // With widths 2, 3 and 2, the key "01ABC" cut from 1 to 3 gives "01", "ABC" and an empty
        // part. The size test matters because substr throws when it starts beyond the end of the
        // key. The result has one part per section asked for, so callers may index it without
        // checking the key's length.
        parts.push_back(at < key.size() ? key.substr(at, width) : std::string());
        at += width;
    }
    return parts;
}

// Runs `sql` and hands each row to `take`; the reason on a read error.
Result each_row(platform::SqliteDb& db, const char* sql,
                const std::function<Result(platform::SqliteStmt&)>& take) {
    auto stmt = db.Prepare(sql);
    if (!stmt.Valid()) {
        return Result::Fail("the company store cannot be read: " + db.LastError());
    }
    while (stmt.Row()) {
        // The first row that `take` refuses ends the walk, and its reason is passed on unchanged.
        if (Result taken = take(stmt); !taken) {
            return taken;
        }
    }
    // An error also ends the loop above, so without this test a partly read table would pass for a
    // complete one.
    if (stmt.Failed()) {
        return Result::Fail("the company store cannot be read: " + db.LastError());
    }
    return Result::Ok();
}

// Column 0 of the caller's query must be the account key, since the error message names the
// account from it. A null or empty blob is not damage: it leaves `activity` as it was passed in,
// so callers hand over a fresh object for each row.
Result read_activity(platform::SqliteStmt& stmt, int column, AccountActivity& activity) {
    int size = 0;
    const void* data = stmt.Blob(column, &size);
    if (data != nullptr && size > 0 && !activity.Decode(data, size)) {
        return Result::Fail("the stored activity of account " + stmt.Text(0) + " is damaged");
    }
    return Result::Ok();
}

std::string text_of(std::int64_t n) {
    return std::to_string(n);
}

} // namespace

const std::vector<ImportKind>& import_order() {
    // Tables that others refer to come first: accounts before budgets, entities before calendars,
    // and partners and entities before shares. A new kind belongs after everything its rows refer
    // to.
    static const std::vector<ImportKind> order = {
        ImportKind::Keys,         ImportKind::Company,   ImportKind::BudgetTypes, ImportKind::Prefixes,
        ImportKind::BaseAccounts, ImportKind::Accounts,  ImportKind::Partners,    ImportKind::Entities,
        ImportKind::Calendars,    ImportKind::Shares,    ImportKind::Activity,    ImportKind::Balances,
        ImportKind::Budgets,      ImportKind::Operators, ImportKind::Grants,
    };
    return order;
}

// Works on integers throughout, so no rounding occurs: 123456 gives "1234.56" and -5 gives
// "-0.05". The sign is written separately because the whole part of -5 is 0 and would lose it.
std::string format_amount(std::int64_t hundredths) {
    const bool negative = hundredths < 0;
    // Through unsigned arithmetic, so that the most negative value has a magnitude too.
    const std::uint64_t magnitude =
        negative ? ~static_cast<std::uint64_t>(hundredths) + 1 : static_cast<std::uint64_t>(hundredths);
    std::string cents = std::to_string(magnitude % 100);
    // Without the padding, 105 hundredths would come out as "1.5" instead of "1.05".
    if (cents.size() < 2) {
        cents.insert(cents.begin(), '0');
    }
    return (negative ? "-" : "") + std::to_string(magnitude / 100) + "." + cents;
}

// Replaces whatever `table` held. When a row fails, the rows added before it stay in the table, so
// its content counts only when the result is Ok.
Result export_ledger(platform::SqliteDb& db, ImportKind kind, CsvTable& table) {
    const ImportColumns& columns = import_columns(kind);
    table = CsvTable{};
    // Required columns come first and optional ones after them, which is why the callbacks below
    // put fields such as the suffix late in the row. A change to import_columns needs the same
    // change in the matching callback, because fields are placed by position alone.
    table.header = columns.required;
    table.header.insert(table.header.end(), columns.optional.begin(), columns.optional.end());
    // Rows are laid out in the order of the header, which is the order of import_columns.
    auto add = [&table](std::vector<std::string> fields) { table.Add(std::move(fields)); };
    switch (kind) {
    case ImportKind::Company:
        return each_row(db,
                        "SELECT company_name, accounting_method, fiscal_level FROM gl_control WHERE id = 1",
                        [&](platform::SqliteStmt& s) {
                            add({s.Text(0), text_of(s.Int(1)), text_of(s.Int(2))});
                            return Result::Ok();
                        });
    // The sections come from the definition in memory, not from `db`. Its arrays are indexed by
    // section number, so the loop starts at 1 and leaves element 0 out.
    case ImportKind::Keys: {
        const auto& d = platform::xk_definition();
        for (std::size_t s = 1; s <= 5; ++s) {
            add({std::to_string(s), std::to_string(d.width[s]), d.description[s]});
        }
        return Result::Ok();
    }
    case ImportKind::BudgetTypes:
        // The query turns section numbers into budget types by subtracting 116, so section 117 is
        // written as type 1.
        return each_row(db, "SELECT section - 116, description FROM gl_budget_section ORDER BY section",
                        [&](platform::SqliteStmt& s) {
                            add({text_of(s.Int(0)), s.Text(1)});
                            return Result::Ok();
                        });
    case ImportKind::Prefixes:
        // a, description, b, c, address1, address2, city, state, zip
        return each_row(db,
                        "SELECT level, key, description, address1, address2, city, state, zip FROM prefix "
                        "ORDER BY level, klen, key",
                        [&](platform::SqliteStmt& s) {
                            // The level says how many sections the key has: a level 2 key gives
                            // two parts, and column c stays empty. The table's check keeps the
                            // level between 1 and 3, so parts[0] exists.
                            const auto parts = key_parts(s.Text(1), 1, static_cast<int>(s.Int(0)));
                            add({parts[0], s.Text(2), parts.size() > 1 ? parts[1] : "",
                                 parts.size() > 2 ? parts[2] : "", s.Text(3), s.Text(4), s.Text(5), s.Text(6),
                                 s.Text(7)});
                            return Result::Ok();
                        });
    case ImportKind::BaseAccounts:
        // base, title, account_type, suffix
        return each_row(db, "SELECT key, title, account_type FROM base_account ORDER BY klen, key",
                        [&](platform::SqliteStmt& s) {
                            // Base and suffix are stored as one key and are separated here; a key
                            // without a suffix gives an empty second part.
                            const auto parts = key_parts(s.Text(0), 4, 5);
                            add({parts[0], s.Text(1), text_of(s.Int(2)), parts[1]});
                            return Result::Ok();
                        });
    case ImportKind::Accounts:
        // base, title, account_type, a, b, c, suffix, owner, credit
        return each_row(db,
                        "SELECT prefix_key, base_key, title, account_type, owner, is_credit FROM account "
                        "ORDER BY klen, key",
                        [&](platform::SqliteStmt& s) {
                            // The prefix and the base are stored in columns of their own, so each
                            // is cut from its own first section. Cutting a prefix to section 3
                            // gives three parts even where it is shorter, and the missing ones
                            // become empty fields.
                            const auto prefix = key_parts(s.Text(0), 1, 3);
                            const auto base = key_parts(s.Text(1), 4, 5);
                            add({base[0], s.Text(2), text_of(s.Int(3)), prefix[0], prefix[1], prefix[2],
                                 base[1], s.Text(4), text_of(s.Int(5))});
                            return Result::Ok();
                        });
    case ImportKind::Activity:
        // account, basis, fiscal_year, period, net, debit
        return each_row(db, "SELECT key, activity FROM account ORDER BY klen, key",
                        [&](platform::SqliteStmt& s) {
                            // Declared inside the callback so that an account without a stored
                            // blob does not show the figures of the account before it.
                            AccountActivity activity;
                            if (Result read = read_activity(s, 1, activity); !read) {
                                return read;
                            }
                            for (std::size_t b = 0; b < activity.basis.size(); ++b) {
                                const auto& years = activity.basis[b].years;
                                for (std::size_t y = 0; y < years.size(); ++y) {
                                    for (std::size_t p = 0; p < years[y].periods.size(); ++p) {
                                        const PeriodAmounts& amounts = years[y].periods[p];
                                        // Only a period with both amounts zero is left out. One
                                        // with net 0 and debit 250.00 is still written, as its
                                        // debit would otherwise be lost.
                                        if (amounts.net == 0 && amounts.debit == 0) {
                                            continue;
                                        }
                                        // Years and periods are stored by position. With
                                        // first_year 2020, y = 1 and p = 0 become year 2021,
                                        // period 1.
                                        add({s.Text(0), basis_name(b),
                                             std::to_string(activity.first_year + static_cast<int>(y)),
                                             std::to_string(p + 1), format_amount(amounts.net),
                                             format_amount(amounts.debit)});
                                    }
                                }
                            }
                            return Result::Ok();
                        });
    case ImportKind::Balances:
        // account, basis, fiscal_year, opening, adjustment: the opening balance on the first year kept
        return each_row(
            db, "SELECT key, activity FROM account ORDER BY klen, key", [&](platform::SqliteStmt& s) {
                AccountActivity activity;
                if (Result read = read_activity(s, 1, activity); !read) {
                    return read;
                }
                for (std::size_t b = 0; b < activity.basis.size(); ++b) {
                    const BasisActivity& basis = activity.basis[b];
                    for (std::size_t y = 0; y < basis.years.size(); ++y) {
                        // The opening balance belongs to the basis as a whole, so it goes out
                        // once, on the first year. With first_year 2020, an opening of 5000 and a
                        // second-year adjustment of 250, the rows are 2020 with "50.00" and an
                        // empty adjustment, then 2021 with an empty opening and "2.50".
                        const bool opening = y == 0 && basis.opening != 0;
                        if (!opening && basis.years[y].adjustment == 0) {
                            continue;
                        }
                        add({s.Text(0), basis_name(b),
                             std::to_string(activity.first_year + static_cast<int>(y)),
                             opening ? format_amount(basis.opening) : "",
                             basis.years[y].adjustment != 0 ? format_amount(basis.years[y].adjustment) : ""});
                    }
                }
                return Result::Ok();
            });
    case ImportKind::Budgets:
        // fiscal_year, budget_type, account, basis, p1 ... p12, p13
        return each_row(db,
                        "SELECT fiscal_year, budget_type, account, amounts FROM budget "
                        "ORDER BY fiscal_year, budget_type, klen, account",
                        [&](platform::SqliteStmt& s) {
                            int size = 0;
                            const auto* data = static_cast<const unsigned char*>(s.Blob(3, &size));
                            // The blob holds two bases of 13 periods with 8 bytes each, 208 bytes
                            // in all. Any other size is refused, since the loop below reads
                            // exactly that many.
                            if (data == nullptr || size != 26 * 8) {
                                return Result::Fail("the stored budget of account " + s.Text(2) +
                                                    " is damaged");
                            }
                            std::array<std::int64_t, 26> amounts{};
                            for (std::size_t i = 0; i < amounts.size(); ++i) {
                                std::uint64_t v = 0;
                                for (std::size_t byte = 0; byte < 8; ++byte) {
                                    // The lowest byte comes first, whatever the byte order of the
                                    // machine: the bytes 2C 01 followed by six zeros give 0x2C +
                                    // 0x100 = 300, or "3.00". The cast before the shift is needed
                                    // because a byte widened only to int could not be shifted by
                                    // up to 56 bits.
                                    v |= static_cast<std::uint64_t>(data[i * 8 + byte]) << (8 * byte);
                                }
                                amounts[i] = static_cast<std::int64_t>(v);
                            }
                            // Accrual fills amounts 0 to 12 and cash 13 to 25, so period 1 of cash
                            // is 1 * 13 + 0 = 13. A basis is written only if one of its periods is
                            // not zero.
                            std::array<bool, 2> any{};
                            for (std::size_t b = 0; b < 2; ++b) {
                                for (std::size_t p = 0; p < 13; ++p) {
                                    any[b] = any[b] || amounts[b * 13 + p] != 0;
                                }
                            }
                            // A budget of zeros is kept as its accrual row, so that it exists after an
                            // import too.
                            if (!any[0] && !any[1]) {
                                any[0] = true;
                            }
                            for (std::size_t b = 0; b < 2; ++b) {
                                if (!any[b]) {
                                    continue;
                                }
                                std::vector<std::string> fields = {text_of(s.Int(0)), text_of(s.Int(1)),
                                                                   s.Text(2), basis_name(b)};
                                // All 13 periods are written, zeros included, so that each amount
                                // stays under its own column; with the four leading fields a row
                                // has 17.
                                for (std::size_t p = 0; p < 13; ++p) {
                                    fields.push_back(format_amount(amounts[b * 13 + p]));
                                }
                                add(std::move(fields));
                            }
                            return Result::Ok();
                        });
    case ImportKind::Entities:
        // entity, current_year, current_period, federal_id, other_id, has_period13
        return each_row(db,
                        "SELECT key, current_year, current_period, federal_id, other_id, has_period13 "
                        "FROM fiscal_entity ORDER BY length(key), key COLLATE NOCASE",
                        [&](platform::SqliteStmt& s) {
                            add({s.Text(0), text_of(s.Int(1)), text_of(s.Int(2)), s.Text(3), s.Text(4),
                                 text_of(s.Int(5))});
                            return Result::Ok();
                        });
    case ImportKind::Calendars:
        return each_row(db,
                        "SELECT entity, fiscal_year, period, begin_date, end_date FROM fiscal_period "
                        "ORDER BY length(entity), entity COLLATE NOCASE, begin_date",
                        [&](platform::SqliteStmt& s) {
                            add({s.Text(0), text_of(s.Int(1)), text_of(s.Int(2)), s.Text(3), s.Text(4)});
                            return Result::Ok();
                        });
    case ImportKind::Partners:
        return each_row(db,
                        "SELECT number, name, address1, address2, city, state, zip, federal_id FROM partner "
                        "ORDER BY number",
                        [&](platform::SqliteStmt& s) {
                            add({text_of(s.Int(0)), s.Text(1), s.Text(2), s.Text(3), s.Text(4), s.Text(5),
                                 s.Text(6), s.Text(7)});
                            return Result::Ok();
                        });
    case ImportKind::Shares:
        // Sorting by entry_no within an entity keeps its partners in their stored order.
        return each_row(
            db,
            "SELECT entity, entry_no, partner, share, text FROM entity_partner "
            "ORDER BY length(entity), entity COLLATE NOCASE, entry_no",
            [&](platform::SqliteStmt& s) {
                add({s.Text(0), text_of(s.Int(1)), text_of(s.Int(2)), text_of(s.Int(3)), s.Text(4)});
                return Result::Ok();
            });
    // Refused with a reason of their own, so that a caller learns to use export_rights for these
    // two.
    case ImportKind::Operators:
    case ImportKind::Grants:
        return Result::Fail("operators and grants are kept in the rights store, not in the ledger");
    }
    // Reached only with a value outside the listed kinds.
    return Result::Fail("unknown kind of file");
}

// Reads both lists in one call whatever the kind, then writes out the one asked for; any other
// kind is refused after the read.
Result export_rights(const std::string& folder, ImportKind kind, CsvTable& table) {
    const ImportColumns& columns = import_columns(kind);
    table = CsvTable{};
    table.header = columns.required;
    table.header.insert(table.header.end(), columns.optional.begin(), columns.optional.end());
    std::vector<platform::RlsOperator> operators;
    std::vector<platform::RlsOperatorGrant> grants;
    std::string error;
    if (!platform::rls_read_rights(folder, operators, grants, error)) {
        return Result::Fail(error);
    }
    if (kind == ImportKind::Operators) {
        // login, name, privileged
        for (const auto& op : operators) {
            table.Add({op.login, op.displayName, op.privileged ? "1" : "0"});
        }
        return Result::Ok();
    }
    if (kind == ImportKind::Grants) {
        // login, definition, from, to
        for (const auto& g : grants) {
            table.Add({g.login, std::to_string(g.grant.authDef), g.grant.from, g.grant.to});
        }
        return Result::Ok();
    }
    return Result::Fail("only operators and grants are kept in the rights store");
}

bool import_rights(const std::string& folder, ImportKind kind, const CsvTable& table,
                   const std::string& fileName, bool replace, ImportError& error) {
    if (!check_import_header(kind, table, fileName, error)) {
        return false;
    }
    std::vector<platform::RlsOperator> operators;
    std::vector<platform::RlsOperatorGrant> grants;
    for (const CsvRow& row : table.rows) {
        // Answers false so that a check can record the line with its reason and leave the function
        // in one statement.
        auto refuse = [&](const std::string& reason) {
            error.line = row.line;
            error.reason = reason;
            return false;
        };
        // This has to come before the loop below, which uses one index for both the fields and the
        // header.
        if (row.fields.size() != table.header.size()) {
            return refuse("the line has " + std::to_string(row.fields.size()) + " fields, the header " +
                          std::to_string(table.header.size()));
        }
        std::map<std::string, std::string> values;
        for (std::size_t i = 0; i < row.fields.size(); ++i) {
            // Names are matched without regard to case or surrounding blanks, so " Login " is
            // found as "login". Looking up a column the file does not have gives an empty string,
            // which the checks below treat like an empty field.
            values[platform::toLower(platform::trim(table.header[i]))] = platform::trim(row.fields[i]);
        }
        if (values["login"].empty()) {
            return refuse("an operator needs a login name");
        }
        if (kind == ImportKind::Operators) {
            const std::string privileged = values["privileged"];
            // An empty or absent value counts as not privileged.
            if (!privileged.empty() && privileged != "0" && privileged != "1") {
                return refuse("privileged must be 0 or 1");
            }
            operators.push_back({values["login"], values["name"], privileged == "1"});
        } else {
            // The reference stays valid through the later lookups, because inserting into a
            // std::map does not move its entries.
            const std::string& definition = values["definition"];
            if (definition != "1" && definition != "2" && definition != "3") {
                return refuse("definition must be 1 (prefix A), 2 (A+B) or 3 (A+B+C)");
            }
            // The check above leaves exactly one digit, so subtracting '0' gives 1, 2 or 3. The
            // bounds `from` and `to` are passed on without a check here.
            grants.push_back(
                {values["login"], platform::RlsGrant{definition[0] - '0', values["from"], values["to"]}});
        }
    }
    std::size_t refused = 0;
    std::string why;
    // The one write, made after the whole file has been parsed, so a line refused above leaves the
    // rights store untouched.
    if (!platform::rls_write_rights(folder, operators, grants, replace, refused, why)) {
        error.line = refused < table.rows.size() ? table.rows[refused].line : 1;
        error.reason = why;
        return false;
    }
    return true;
}

} // namespace ledgcore
