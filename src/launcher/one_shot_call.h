#pragma once
// Holds one entry point without arguments and runs it at most once: "invoke"
// calls it if held and empties the holder. Storing a different entry point
// first runs the one still held.
class OneShotCall {
public:
    using EntryPoint = void (*)();

    void store(EntryPoint entry) {
        if (entry_ != nullptr && entry_ != entry) invoke();
        entry_ = entry;
    }
    void invoke() {
        EntryPoint entry = entry_;
        entry_ = nullptr;
        if (entry != nullptr) entry();
    }
    bool holds() const { return entry_ != nullptr; }

private:
    EntryPoint entry_ = nullptr;
};
