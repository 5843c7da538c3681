/*
 * Exercises the hardware check from its line parsers up. hw_hcl_parse_line and hw_pci_parse_line
 * each read one line, and hw_pci_slot_valid and hw_pci_class_checked decide what goes further.
 * hw_pci_scan runs lspci -n and keeps devices of checked classes, and hw_hcl_parse appends entries
 * to a list. hw_pci_filter matches a scan against those entries and describes each kept slot
 * through hw_pci_describe, and hw_find_unsupported_devices chains scan, parse and filter.
 * FakeLspci answers -n with its first text and -s with its second, and records every argument set
 * so tests can check which calls were made.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checks/hardware.h"
#include "fixtures/checks/checks_fixture.h"
#include "fixtures/log_capture.h"

using testkit::FakeLspci;
using testkit::fixture;

namespace {

// One row for hw_hcl_parse_line: the input, the field count it must return, and the ids and name
// expected when that count is 2 or more.
struct hcl_line_case {
    const char *line;
    int fields;
    uint16_t vendor, device;
    const char *name;
};

// Ids are hex with or without a 0x or 0X prefix, separated by blanks or tabs. Only the first word
// after them becomes the name, and a trailing carriage return is dropped. Wider values keep their
// low bits, so 18086 gives 0x8086 and fff1229 gives 0x1229. The count stops at the first field
// that does not read: "8086:1229" yields 1 because the colon ends the vendor, and "zz" or "#" in
// first place yields 0.
TEST(HclLine, ReadsIdsAndAnOptionalName) {
    const hcl_line_case cases[] = {
        {"8086 1229 e100", 3, 0x8086, 0x1229, "e100"},
        {"8086 1229", 2, 0x8086, 0x1229, ""},
        {"0x8086\t0X1229 e100 extra words", 3, 0x8086, 0x1229, "e100"},
        {"  8086 1229", 2, 0x8086, 0x1229, ""},
        {"18086 fff1229 wide", 3, 0x8086, 0x1229, "wide"},  // low 16 bits
        {"8086 1229 e100\r", 3, 0x8086, 0x1229, "e100"},
        {"8086", 1, 0x8086, 0, ""},
        {"8086:1229", 1, 0x8086, 0, ""},
        {"", 0, 0, 0, ""},
        {"zz 1229", 0, 0, 0, ""},
        {" # 8086 1229", 0, 0, 0, ""},
    };
    for (const auto &c : cases) {
        uint16_t vendor = 0, device = 0;
        std::string name;
        EXPECT_EQ(hw_hcl_parse_line(c.line, &vendor, &device, &name), c.fields) << c.line;
        // With fewer than two fields the outputs carry no expectation, so they are not checked.
        if (c.fields >= 2) {
            EXPECT_EQ(vendor, c.vendor) << c.line;
            EXPECT_EQ(device, c.device) << c.line;
            EXPECT_EQ(name, c.name) << c.line;
        }
    }
}

// One row for hw_pci_parse_line: the input, 1 or 0 as the expected result, and the slot, class
// code and ids expected on success.
struct pci_line_case {
    const char *line;
    int ok;
    const char *slot;
    unsigned class_code;
    uint16_t vendor, device;
};

// Both forms put the slot first, then a four-digit hex class with or without a leading "Class ", a
// colon, and vendor:device. A domain in the slot and a trailing revision note are accepted. A
// blank before the class colon, a leading blank, the named form without numbers, a slot alone and
// an empty line all give 0.
TEST(PciLine, ReadsBothListingForms) {
    const pci_line_case cases[] = {
        {"00:03.0 Class 0200: 8086:100e", 1, "00:03.0", 0x0200, 0x8086, 0x100e},
        {"00:03.0 0200: 1af4:1041", 1, "00:03.0", 0x0200, 0x1af4, 0x1041},
        {"0000:02:00.0 0104: 9005:0285 (rev 01)", 1, "0000:02:00.0", 0x0104, 0x9005, 0x0285},
        {"00:1f.2 Class 0180: 8086:2922 (rev 02)", 1, "00:1f.2", 0x0180, 0x8086, 0x2922},
        {"00:03.0 0200 : 1af4:1041", 0, "", 0, 0, 0},
        {"00:03.0 Ethernet controller: Red Hat, Inc. Virtio network device", 0, "", 0, 0, 0},
        {" 00:03.0 0200: 1af4:1041", 0, "", 0, 0, 0},
        {"00:03.0", 0, "", 0, 0, 0},
        {"", 0, "", 0, 0, 0},
    };
    for (const auto &c : cases) {
        std::string slot;
        unsigned cls = 0;
        uint16_t vendor = 0, device = 0;
        EXPECT_EQ(hw_pci_parse_line(c.line, &slot, &cls, &vendor, &device), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(slot, c.slot) << c.line;
            EXPECT_EQ(cls, c.class_code) << c.line;
            EXPECT_EQ(vendor, c.vendor) << c.line;
            EXPECT_EQ(device, c.device) << c.line;
        }
    }
}

// A slot ends up as an argument to lspci -s, so only hex bus:device.function text, with or without
// a domain, passes. An empty string, option-like text, a command separator, a substitution, a
// trailing word and a non-hex digit are all rejected.
TEST(PciSlot, OnlyBusAddressesGoOnTheCommandLine) {
    for (const char *ok : {"00:03.0", "0000:02:00.0", "ff:1f.7"})
        EXPECT_EQ(hw_pci_slot_valid(ok), 1) << ok;
    for (const char *bad : {"", "-v", "00:03.0;reboot", "$(id)", "00:03.0 x", "g0:00.0"})
        EXPECT_EQ(hw_pci_slot_valid(bad), 0) << bad;
}

// 0x0101 and 0x0106 share their high byte with the accepted 0x0100, and 0x0280 shares its high
// byte with 0x0200, yet all three fail, so the whole code is compared and not the base class
// alone.
TEST(PciClasses, OnlyStorageAndNetworkControllersAreChecked) {
    for (unsigned c : {0x0100u, 0x0104u, 0x0180u, 0x0200u, 0x0e00u})
        EXPECT_EQ(hw_pci_class_checked(c), 1) << std::hex << c;
    for (unsigned c : {0x0300u, 0x0101u, 0x0106u, 0x0280u, 0x0600u, 0x0000u})
        EXPECT_EQ(hw_pci_class_checked(c), 0) << std::hex << c;
}

TEST(HclParse, KeepsValidLinesInOrder) {
    pci_device_list_t list;
    // The fixture yields five usable entries. The repeated 8086:2922, once named and once not,
    // stays as two entries in file order, and parsed entries have no slot.
    ASSERT_EQ(hw_hcl_parse(&list, fixture("hcl.txt")), 0);
    ASSERT_EQ(list.count(), 5);
    const struct {
        uint16_t vendor, device;
        const char *name;
    } want[] = {{0x8086, 0x100e, "e1000"},
                {0x1000, 0x0030, "sym53c8xx"},
                {0x8086, 0x2922, "ahci"},
                {0x8086, 0x2922, ""},
                {0x8086, 0x1960, "i2o"}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list.items[i].vendor, want[i].vendor) << i;
        EXPECT_EQ(list.items[i].device, want[i].device) << i;
        EXPECT_EQ(list.items[i].hcl_name, want[i].name) << i;
        EXPECT_EQ(list.items[i].slot, "") << i;
    }
    // Freeing leaves the list empty and ready for reuse.
    hw_pci_list_free(&list);
    EXPECT_EQ(list.count(), 0);
}

TEST(HclParse, SkipsALongLineWhole) {
    // Read in 127-byte pieces, the tail of this line would pass for an entry.
    std::string long_line = "# " + std::string(125, 'x') + "8086 1229 tail";
    // The first line is 141 characters. The second, 209 characters, is dropped the same way even
    // though its tail is a valid entry. The third is 118 blanks plus 9 characters, 127 in all, the
    // longest line kept.
    std::string text = long_line + "\n" + std::string(200, ' ') + "1000 0030\n" +
                       std::string(127 - 9, ' ') + "10ec 8139\n";
    pci_device_list_t list;
    ASSERT_EQ(hw_hcl_parse(&list, text), 0);
    ASSERT_EQ(list.count(), 1);  // the 127-character line is kept
    EXPECT_EQ(list.items[0].vendor, 0x10ec);
    EXPECT_EQ(list.items[0].device, 0x8139);
}

TEST(HclParse, CommentNeedsTheHashFirstAndTheLastLineMayBeMalformed) {
    pci_device_list_t list;
    // "#8086 1229" is a comment. " # 8086 1229" is not, but it reads zero fields and is skipped as
    // malformed, as are the blank lines and the trailing "xyz" without a newline; none of these
    // fails the parse.
    ASSERT_EQ(hw_hcl_parse(&list, "#8086 1229\n # 8086 1229\n1000 0030 sym\n\n  \nxyz"), 0);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.items[0].hcl_name, "sym");
    // Empty text still returns 0.
    ASSERT_EQ(hw_hcl_parse(&list, ""), 0);
    EXPECT_EQ(list.count(), 1);  // adds to what the list holds
}

// The same devices in both listing forms of lspci -n.
class PciScan : public ::testing::TestWithParam<const char *> {};

// Both fixtures must give the same six slots in listing order. The scan does not describe devices,
// so descriptions stay empty and lspci runs once, with -n alone.
TEST_P(PciScan, ListsTheCheckedClassesOnly) {
    FakeLspci lspci(fixture(GetParam()));
    pci_device_list_t found;
    ASSERT_EQ(hw_pci_scan(&found), 0);
    std::vector<std::string> slots;
    for (const auto &d : found.items) {
        slots.push_back(d.slot);
        EXPECT_EQ(d.description, "");
    }
    EXPECT_EQ(slots, (std::vector<std::string>{"00:03.0", "00:04.0", "00:05.0", "00:06.0",
                                               "00:07.0", "00:08.0"}));
    EXPECT_EQ(found.items[1].vendor, 0x10ec);
    EXPECT_EQ(found.items[1].device, 0x8139);
    EXPECT_EQ(lspci.calls(), "-n\n");
}

INSTANTIATE_TEST_SUITE_P(BothForms, PciScan,
                         ::testing::Values("lspci-class.txt", "lspci-plain.txt"));

TEST(PciScanFailure, AFailingOrMissingLspciGivesNoList) {
    {
        // The fake exits with status 1 here; the failed run yields -1 and an empty list rather
        // than a partial one.
        FakeLspci lspci(fixture("lspci-plain.txt"), "", 1);
        pci_device_list_t found;
        EXPECT_EQ(hw_pci_scan(&found), -1);
        EXPECT_EQ(found.count(), 0);
    }
    testkit::HostPaths paths;
    testkit::LogCapture log;
    // With the configured path on a file that does not exist, the scan returns -1, and the last
    // log message carries the system error text for that path.
    g_check_host_paths.lspci = "/nonexistent/lspci";
    pci_device_list_t found;
    EXPECT_EQ(hw_pci_scan(&found), -1);
    EXPECT_STREQ(log_last_message(),
                 "[general] error getting information about file /nonexistent/lspci "
                 "(No such file or directory)");
    pci_device_list_t result;
    // The unsupported-device search returns -1 when its scan fails, even with a valid HCL file.
    EXPECT_EQ(hw_find_unsupported_devices(&result, fixture("hcl.txt")), -1);
}

TEST(PciDescribe, FirstLineForTheSlot) {
    FakeLspci lspci(fixture("lspci-plain.txt"), fixture("lspci-devices.txt"));
    // The buffer starts as "junk" so each call can be seen to overwrite it.
    char buf[PCI_DESCRIPTION_SIZE] = "junk";
    EXPECT_EQ(hw_pci_describe("00:06.0", buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "00:06.0 RAID bus controller: Adaptec AAC-RAID (rev 01)");
    // With a size of 20 the description is cut to 19 characters, leaving room for the terminating
    // NUL: "00:04.0 Ethernet co".
    EXPECT_EQ(hw_pci_describe("00:04.0", buf, 20), 0);
    EXPECT_STREQ(buf, "00:04.0 Ethernet co");
    // No line for the slot, no slot, not a bus address.
    EXPECT_EQ(hw_pci_describe("00:09.0", buf, sizeof buf), -1);
    EXPECT_STREQ(buf, "");
    strcpy(buf, "junk");
    // A null slot returns 0 with an empty buffer and never runs lspci.
    EXPECT_EQ(hw_pci_describe(nullptr, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    // An invalid slot returns -1 without running lspci, so the recorded calls list only the three
    // valid slots.
    EXPECT_EQ(hw_pci_describe("00:06.0;reboot", buf, sizeof buf), -1);
    EXPECT_EQ(lspci.calls(), "-s 00:06.0\n-s 00:04.0\n-s 00:09.0\n");
}

// With 1 as its last argument, hw_pci_filter keeps scanned devices that have an HCL entry, takes
// hcl_name from the first matching entry, and describes each kept slot. With 0 it keeps the
// devices that have no entry. The first two devices share ids; both are kept and each is described
// by its own slot.
TEST(PciFilter, FirstHclMatchNamesTheDeviceAndEachSlotIsDescribed) {
    FakeLspci lspci("",
                    "01:00.0 Ethernet controller: first\n02:00.0 Ethernet controller: second\n");
    pci_device_list_t found, hcl, result;
    hw_pci_list_add(&found, 0x8086, 0x1229, "01:00.0", nullptr, nullptr);
    hw_pci_list_add(&found, 0x8086, 0x1229, "02:00.0", nullptr, nullptr);
    hw_pci_list_add(&found, 0x10ec, 0x8139, "03:00.0", nullptr, nullptr);
    for (const char *order : {"named first", "unnamed first"}) {
        // Parsing appends, so the previous pass's entries are freed first.
        hw_pci_list_free(&hcl);
        ASSERT_EQ(hw_hcl_parse(&hcl, order[0] == 'n' ? "8086 1229 e100\n8086 1229\n"
                                                     : "8086 1229\n8086 1229 e100\n"),
                  0);
        ASSERT_EQ(hw_pci_filter(&found, &hcl, &result, 1), 0);
        // result is not freed between passes yet holds 2, not 4, so filtering does not add to what
        // the list already holds.
        ASSERT_EQ(result.count(), 2) << order;
        EXPECT_EQ(result.items[0].hcl_name, order[0] == 'n' ? "e100" : "") << order;
        EXPECT_EQ(result.items[0].description, "01:00.0 Ethernet controller: first");
        EXPECT_EQ(result.items[1].description, "02:00.0 Ethernet controller: second");
    }
    ASSERT_EQ(hw_pci_filter(&found, &hcl, &result, 0), 0);
    ASSERT_EQ(result.count(), 1);
    EXPECT_EQ(result.items[0].slot, "03:00.0");
    EXPECT_EQ(result.items[0].description, "");  // lspci has no line for it
    // A null result list is an error.
    EXPECT_EQ(hw_pci_filter(&found, &hcl, nullptr, 0), -1);
}

TEST(UnsupportedDevices, ReportsNetworkAndStorageMissingFromTheHcl) {
    FakeLspci lspci(fixture("lspci-class.txt"), fixture("lspci-devices.txt"));
    pci_device_list_t missing;
    ASSERT_EQ(hw_find_unsupported_devices(&missing, fixture("hcl.txt")), 0);
    // Of the fixture's devices, only the network and storage ones missing from hcl.txt remain:
    // 00:04.0 and 00:06.0.
    ASSERT_EQ(missing.count(), 2);
    EXPECT_EQ(missing.items[0].description,
              "00:04.0 Ethernet controller: Realtek Semiconductor Co., Ltd. "
              "RTL-8100/8101L/8139 PCI Fast Ethernet Adapter (rev 10)");
    EXPECT_EQ(missing.items[1].slot, "00:06.0");
    // The VGA device is never even described.
    EXPECT_EQ(lspci.calls().find("00:02.0"), std::string::npos);
}

TEST(UnsupportedDevices, ASlotThatIsNoBusAddressIsReportedUndescribed) {
    // The slot "$(id)" is read by the line parser but fails hw_pci_slot_valid. The device is
    // therefore reported without a description, and lspci only ever sees -n. With empty HCL text
    // no device is supported.
    FakeLspci lspci("$(id) Class 0200: 10ec:8139\n", "");
    pci_device_list_t missing;
    ASSERT_EQ(hw_find_unsupported_devices(&missing, ""), 0);
    ASSERT_EQ(missing.count(), 1);
    EXPECT_EQ(missing.items[0].description, "");
    EXPECT_EQ(lspci.calls(), "-n\n");
}

TEST(RealLspci, ListsAndDescribesThisHostsDevices) {
    testkit::HostPaths paths;
    // With the configured path cleared, the test runs only when hw_lspci_path still yields a path.
    g_check_host_paths.lspci.clear();
    if (hw_lspci_path().empty())
        GTEST_SKIP() << "no lspci on this host";
    pci_device_list_t found;
    ASSERT_EQ(hw_pci_scan(&found), 0);
    for (const auto &d : found.items) {
        char buf[PCI_DESCRIPTION_SIZE];
        EXPECT_EQ(hw_pci_describe(d.slot.c_str(), buf, sizeof buf), 0) << d.slot;
        // Each real description must begin with its slot and a blank, which rfind at position 0
        // checks.
        EXPECT_EQ(std::string(buf).rfind(d.slot + " ", 0), 0u) << buf;
    }
}

}  // namespace
