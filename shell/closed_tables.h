// TClosedTables: closes the program's open tables for a file operation on their files and opens them again.
#pragma once

#include <vector>

class TComponent;
class TTable;

// Closes every open table of the program's forms and data modules (a row being edited is posted first, so
// nothing typed is lost and the files hold everything) and opens again, in the order they were opened, those it
// closed, when Reopen is called or the object goes. A table that cannot be opened again is reported through the
// application's exception handler and the others still open.
class TClosedTables {
public:
    TClosedTables();
    ~TClosedTables();
    TClosedTables(const TClosedTables&) = delete;
    TClosedTables& operator=(const TClosedTables&) = delete;

    // Opens again the tables this closed; only those owned by one of Owners when Owners is not empty.
    // The others stay closed for good.
    void Reopen(const std::vector<TComponent*>& Owners = {});
    // The tables closed and not yet opened again.
    const std::vector<TTable*>& Tables() const { return tables_; }

private:
    std::vector<TTable*> tables_;
};
