// TFakeLedgerHost: a ledger host for tests - settings from a set, the caption given, questions answered by
// the test ("Ne" when it gives no answerer; ZobrazDotaz for the real box), and the status texts, intro cards
// and tools asked for recorded.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ledger/ledger_host.h"

class TFakeLedgerHost : public TLedgerHost {
public:
    std::set<std::string> On{"StatusBar1"}; // the settings switched on
    std::string Caption; // JmenoData
    std::function<bool(const std::string& Caption, const std::string& Question, int Kind)> Answer;
    std::function<TPopupMenu*(int Kind)> Charts;
    std::vector<std::string> Status; // StatusText, in order
    std::vector<std::string> Tools; // "karta <picture>" for an intro card, the tool's number for a tool
    TStatusBar* Bar = nullptr; // as the window last handed it

    bool Setting(const std::string& Key) override { return On.count(Key) > 0; }
    void DtVisTrue() override {}
    void DtVisFalse() override {}
    std::string JmenoData() override { return Caption; }
    TPopupMenu* ChartMenu(int Kind) override { return Charts ? Charts(Kind) : nullptr; }
    void LedgerStatusBar(TStatusBar* StatusBar) override { Bar = StatusBar; }
    void StatusText(const std::string& Text) override { Status.push_back(Text); }
    bool Ask(const std::string& Caption, const std::string& Question, int Kind) override
    {
        return Answer && Answer(Caption, Question, Kind);
    }
    void IntroCard(const std::string& Picture) override { Tools.push_back("karta " + Picture); }
    void OpenTool(TLedgerTool Tool) override { Tools.push_back(std::to_string(Tool)); }
};
