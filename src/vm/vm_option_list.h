#pragma once
// The ordered option strings handed to the VM, in the thread's code page.
#include <string>
#include <vector>

class VmOptionList {
public:
    void add(const std::string& option) { options_.push_back(option); }
    size_t size() const { return options_.size(); }
    const std::string& operator[](size_t i) const { return options_[i]; }
    const std::vector<std::string>& items() const { return options_; }
    void clear() { options_.clear(); }

private:
    std::vector<std::string> options_;
};
