// TStringGrid: a grid whose cells hold text and an object each, with whole columns and rows as string lists.
#pragma once

#include "platform/grids/grids.h"

#include <memory>
#include <string>
#include <vector>

class TStringGrid;

// One column or row of a string grid seen as a string list. Its length is the grid's row (column) count:
// Add fills the first empty cell, Insert and Delete are refused.
class TStringGridStrings : public TStrings {
    DECLARE_CLASS(TStringGridStrings, TStrings)
public:
    TStringGridStrings(TStringGrid* Grid, bool IsCol, int Index);

    int Add(const std::string& S) override;
    int AddObject(const std::string& S, TObject* AObject) override;
    void Assign(const TPersistent* Source) override;
    void Clear() override;
    void Delete(int Index) override;
    void Insert(int Index, const std::string& S) override;

protected:
    std::string Get(int Index) const override;
    int GetCount() const override;
    TObject* GetObject(int Index) const override;
    void Put(int Index, const std::string& S) override;
    void PutObject(int Index, TObject* AObject) override;

private:
    TStringGrid* grid_;
    bool isCol_;
    int index_;
};

class TStringGrid : public TDrawGrid {
    DECLARE_CLASS(TStringGrid, TDrawGrid)
public:
    explicit TStringGrid(TComponent* AOwner);
    ~TStringGrid() override;
    static void Publish(TPublisher<TStringGrid>& p);

    // Cells outside the grid: EInvalidGridOperation "Grid index out of range".
    const std::string& Cells(int ACol, int ARow) const;
    void SetCells(int ACol, int ARow, const std::string& Value);
    TObject* Objects(int ACol, int ARow) const;
    void SetObjects(int ACol, int ARow, TObject* Value);
    // A column or row as a string list (valid while the grid lives and the index stays inside it).
    TStrings* Cols(int Index);
    TStrings* Rows(int Index);
    void SetCols(int Index, const TStrings* Value) { Cols(Index)->Assign(Value); }
    void SetRows(int Index, const TStrings* Value) { Rows(Index)->Assign(Value); }

protected:
    void DrawCell(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) override;
    std::string GetEditText(int ACol, int ARow) override;
    void SetEditText(int ACol, int ARow, const std::string& Value) override;
    void ColumnMoved(int FromIndex, int ToIndex) override;
    void RowMoved(int FromIndex, int ToIndex) override;
    void SizeChanged(int OldColCount, int OldRowCount) override;

private:
    struct Cell {
        std::string text;
        TObject* object = nullptr;
    };
    void CheckCell(int ACol, int ARow) const;
    Cell& At(int ACol, int ARow) { return cells_[static_cast<size_t>(ARow)][static_cast<size_t>(ACol)]; }
    const Cell& At(int ACol, int ARow) const { return cells_[static_cast<size_t>(ARow)][static_cast<size_t>(ACol)]; }

    std::vector<std::vector<Cell>> cells_; // [row][col]
    std::vector<std::unique_ptr<TStringGridStrings>> cols_, rows_;
};
