/*
 * Keeps the entries in a list ordered by age and a map from address to list node, so that a lookup
 * needs no scan. The two must change together, which set and remove see to. Saved lines come back
 * through set, so they meet the same checks and limit as new entries.
 */
#include "memory/AddressTable.h"

void AddressTable::read(const std::vector<std::string>& lines)
{
    for (const std::string& line : lines) {
        const size_t tab = line.find('\t');
        if (tab == 0 || tab == std::string::npos)
            continue;
        set(line.substr(0, tab), line.substr(tab + 1));
    }
}

std::vector<std::string> AddressTable::lines() const
{
    std::vector<std::string> out;
    out.reserve(entries_.size());
    for (const Entry& entry : entries_)
        out.push_back(entry.address + '\t' + entry.value);
    return out;
}

std::optional<std::string> AddressTable::find(const std::string& address) const
{
    const auto found = byAddress_.find(address);
    if (found == byAddress_.end())
        return std::nullopt;
    return found->second->value;
}

void AddressTable::set(const std::string& address, std::string value)
{
    if (address.empty() || address.find_first_of("\t\r\n") != std::string::npos ||
        value.find_first_of("\r\n") != std::string::npos)
        return;
    // Taking the old entry out first moves a known address to the back. With limit 2 and A, B
    // held, setting A gives B, A, while setting C drops A.
    remove(address);
    entries_.push_back({address, std::move(value)});
    byAddress_[address] = std::prev(entries_.end());
    if (entries_.size() > limit_) {
        byAddress_.erase(entries_.front().address);
        entries_.pop_front();
    }
}

void AddressTable::remove(const std::string& address)
{
    const auto found = byAddress_.find(address);
    if (found == byAddress_.end())
        return;
    entries_.erase(found->second);
    byAddress_.erase(found);
}
