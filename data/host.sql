-- The sample host database: the host codes of the demo's simulated host.
--
-- The build turns this file into build/data/host.mdb with
--     hostdb build --force data/host.sql build/data/host.mdb
-- and `hostdb check build/data/host.mdb --bank 7` shows what the host module
-- would load for bank 7. docs/database.md explains every column and rule.
--
-- lCommandID is the teller command number minus 1024 (command 1025 is 1);
-- -1 marks an entry that is no command of its own. Rows with nHostID and
-- nBankID both 0 are generic; the others belong to one host type or bank.

CREATE TABLE HostCodes (
    nHostID         INTEGER NOT NULL DEFAULT 0,   -- host type the row is for; 0 = any
    nBankID         INTEGER NOT NULL DEFAULT 0,   -- bank the row is for; 0 = any
    lCommandID      INTEGER NOT NULL,             -- teller command number - 1024; -1 = not a command
    strHostCode     TEXT NOT NULL DEFAULT '',     -- host transaction code (4 characters are sent)
    strMiscCode     TEXT NOT NULL DEFAULT '',     -- additional host code (traced)
    strMiscCode1    TEXT NOT NULL DEFAULT '',     -- additional host code
    strMiscCode2    TEXT NOT NULL DEFAULT '',     -- additional host code
    strTransferCode TEXT NOT NULL DEFAULT '00',   -- two-digit transfer code; 00 = none
    strDescription  TEXT NOT NULL DEFAULT '',     -- the transaction's name; marks the special entries
    nAcctOrHold     INTEGER NOT NULL DEFAULT 0,   -- transfer: account characters sent; else 1 = a hold
    bRemoved        BOOLEAN NOT NULL DEFAULT 0    -- 1: the row deletes the command for its bank
);

-- The special entries: the engine's own exchanges, found by their names.
INSERT INTO HostCodes (lCommandID, strHostCode, strDescription) VALUES
    (-1, '0001', 'Sign-On'),
    (-1, '0002', 'Sign-Off'),
    (-1, '0003', 'ShutDown'),
    (-1, '0099', 'NextPage'),
    (-1, '1500', 'PassbookUpdate'),
    (-1, '1501', 'CDPassbookUpdate');

-- Postings (teller commands 1025 to 1031). The demo's host answers 1100
-- deposits and 1200 withdrawals (data/hostsim/rules.txt).
INSERT INTO HostCodes (lCommandID, strHostCode, strMiscCode, strTransferCode, strDescription, nAcctOrHold) VALUES
    (1, '1100', '01', '00', 'Deposit', 0),
    (2, '1200', '01', '00', 'Withdrawal', 0),
    (3, '1100', '02', '00', 'Deposit with hold', 1),
    (4, '1300', '01', '12', 'Transfer savings to checking', 10),
    (5, '1210', '01', '00', 'Check cashing', 0),
    (6, '1400', '01', '00', 'Loan payment', 0),
    (7, '1220', '01', '00', 'Certificate redemption', 0);

-- Loan inquiries (inquiry types 413 to 416; command numbers 1437 to 1440).
INSERT INTO HostCodes (lCommandID, strHostCode, strMiscCode, strDescription) VALUES
    (413, '5501', 'CL', 'Commercial Loan Inquiry'),
    (414, '5502', 'IL', 'Installment Loan Inquiry'),
    (415, '5503', 'MG', 'Mortgage Inquiry'),
    (416, '5504', 'LC', 'Credit Line Inquiry');

-- Deposit inquiries by kind (418 to 433): balance, stops and holds, history
-- and account search, for checking, regular savings, certificate savings and
-- club savings. 417 is no inquiry.
INSERT INTO HostCodes (lCommandID, strHostCode, strMiscCode, strDescription) VALUES
    (418, '5101', 'CK', 'Checking Balance'),
    (419, '5102', 'CK', 'Checking Stops and Holds'),
    (420, '5103', 'CK', 'Checking History'),
    (421, '5104', 'CK', 'Checking Account Search'),
    (422, '5201', 'SV', 'Regular Savings Balance'),
    (423, '5202', 'SV', 'Regular Savings Stops and Holds'),
    (424, '5203', 'SV', 'Regular Savings History'),
    (425, '5204', 'SV', 'Regular Savings Account Search'),
    (426, '5301', 'CD', 'Certificate Savings Balance'),
    (427, '5302', 'CD', 'Certificate Savings Stops and Holds'),
    (428, '5303', 'CD', 'Certificate Savings History'),
    (429, '5304', 'CD', 'Certificate Savings Account Search'),
    (430, '5401', 'CL', 'Club Savings Balance'),
    (431, '5402', 'CL', 'Club Savings Stops and Holds'),
    (432, '5403', 'CL', 'Club Savings History'),
    (433, '5404', 'CL', 'Club Savings Account Search');

-- Instant inquiries (4039 to 4047; 4043 is not used).
INSERT INTO HostCodes (lCommandID, strHostCode, strMiscCode, strDescription) VALUES
    (4039, '5901', 'CK', 'Checking Inquiry'),
    (4040, '5902', 'SV', 'Regular Savings Inquiry'),
    (4041, '5903', 'CD', 'Certificate Savings Inquiry'),
    (4042, '5904', 'CL', 'Club Savings Inquiry'),
    (4044, '5905', 'CL', 'Commercial Loan Inquiry'),
    (4045, '5906', 'IL', 'Installment Loan Inquiry'),
    (4046, '5907', 'MG', 'Mortgage Inquiry'),
    (4047, '5908', 'LC', 'Credit Line Inquiry');

-- How the rows merge. With the default installation (host type 0, bank 0)
-- none of the rows below changes the map.

-- A second generic row for a command already defined: the first row stays.
INSERT INTO HostCodes (lCommandID, strHostCode, strDescription) VALUES
    (1, '1101', 'Deposit (ignored: the first generic row stays)');

-- A generic row marked removed: ignored.
INSERT INTO HostCodes (lCommandID, strHostCode, strDescription, bRemoved) VALUES
    (5, '', 'Check cashing (ignored: a generic row cannot remove)', 1);

-- Bank 7: its own withdrawal code, a branch-only teller command, and no club
-- savings accounts.
INSERT INTO HostCodes (nBankID, lCommandID, strHostCode, strMiscCode, strDescription) VALUES
    (7, 2, '7200', '07', 'Withdrawal (bank 7)'),
    (7, 8, '7800', '07', 'Night deposit (bank 7)');
INSERT INTO HostCodes (nBankID, lCommandID, strDescription, bRemoved) VALUES
    (7, 430, 'Club Savings Balance', 1),
    (7, 431, 'Club Savings Stops and Holds', 1),
    (7, 432, 'Club Savings History', 1),
    (7, 433, 'Club Savings Account Search', 1),
    (7, 4042, 'Club Savings Inquiry', 1);

-- Host type 2: its loan payments have another code.
INSERT INTO HostCodes (nHostID, lCommandID, strHostCode, strDescription) VALUES
    (2, 6, '2400', 'Loan payment (host type 2)');

-- Bank 9's rows: skipped everywhere but at bank 9.
INSERT INTO HostCodes (nBankID, lCommandID, strHostCode, strDescription) VALUES
    (9, 1, '9100', 'Deposit (bank 9)');

-- The host menu entries the host module builds into the teller application's
-- menus (tellerctl's menus 1 &File to 6 &Host; docs/menus.md). Rows are read
-- by nMenuID, then nMenuPos; a popup's nChildID is the menu later rows fill,
-- so it is greater than the nMenuID that holds it. nCommandID is the command
-- identifier minus 1024. A name ending in one dot is shown with two.
CREATE TABLE SubMenuItems (
    nOrder          INTEGER NOT NULL DEFAULT 0,   -- read, not used
    nMenuID         INTEGER NOT NULL,             -- the menu that receives the entry; <= 0 = skipped
    nMenuPos        INTEGER NOT NULL DEFAULT 0,   -- zero-based position; negative = replace the item of the same text
    nChildID        INTEGER NOT NULL DEFAULT 0,   -- a popup: the identifier later rows fill it by
    nCommandID      INTEGER NOT NULL DEFAULT 0,   -- a command: its identifier minus 1024
    strMenuName     TEXT NOT NULL DEFAULT '',     -- the item's text, '&' before the mnemonic
    bIsPopup        BOOLEAN NOT NULL DEFAULT 0,
    bIsSeparator    BOOLEAN NOT NULL DEFAULT 0,
    bRemoved        BOOLEAN NOT NULL DEFAULT 0,   -- 1: the row is ignored
    strDescription  TEXT NOT NULL DEFAULT ''      -- read, not used
);

INSERT INTO SubMenuItems (nOrder, nMenuID, nMenuPos, nChildID, nCommandID, strMenuName, bIsPopup, bIsSeparator,
                          bRemoved, strDescription) VALUES
    -- &Transactions (3): two popups, a command, a separator, a removed row.
    (1, 3, 0, 31, 0, '&Deposits', 1, 0, 0, 'the deposits popup, filled below'),
    (2, 3, 1, 0, 2, '&Withdrawal', 0, 0, 0, ''),
    (3, 3, 2, 0, 0, '', 0, 1, 0, 'a separator'),
    (4, 3, 3, 0, 6, '&Loan Payment', 0, 0, 1, 'removed: ignored'),
    (5, 3, 98, 32, 0, '&Holds', 1, 0, 0, 'past the end: appended'),
    (6, 3, 99, 0, 4, '&Transfer savings to checking.', 0, 0, 0, 'shown with two dots'),
    (10, 31, 0, 0, 1, '&Cash Deposit', 0, 0, 0, ''),
    (11, 31, 1, 0, 3, 'Deposit with &Hold.', 0, 0, 0, ''),
    (12, 31, 2, 0, 0, '', 0, 1, 0, ''),
    (13, 31, 3, 0, 5, '&Check Cashing', 0, 0, 0, ''),
    (14, 32, 0, 0, 402, '&Place Checking Hold.', 0, 0, 0, ''),
    (15, 32, 1, 0, 403, '&Remove Checking Hold.', 0, 0, 0, ''),
    -- &Inquiries (4): the teller application's &Loans item replaced in place
    -- by a popup of the loan inquiries.
    (20, 4, 0, 0, 401, '&Checking Inquiry.', 0, 0, 0, ''),
    (21, 4, 1, 0, 404, '&Savings Inquiry.', 0, 0, 0, ''),
    (22, 4, 2, 0, 407, 'C&ertificate Inquiry.', 0, 0, 0, ''),
    (23, 4, 3, 0, 410, 'C&lub Inquiry.', 0, 0, 0, ''),
    (24, 4, -1, 41, 0, '&Loans', 1, 0, 0, 'replaces the item of this text'),
    (25, 41, 0, 0, 413, '&Commercial Loan.', 0, 0, 0, ''),
    (26, 41, 1, 0, 414, '&Installment Loan.', 0, 0, 0, ''),
    (27, 41, 2, 0, 415, '&Mortgage.', 0, 0, 0, ''),
    (28, 41, 3, 0, 416, 'Credit L&ine.', 0, 0, 0, ''),
    -- &Reports (5): a popup named with a dot never replaces; it is appended
    -- without its dots beside the teller application's &Totals.
    (30, 5, -1, 51, 0, '&Totals.', 1, 0, 0, 'appended as "&Totals"'),
    (31, 51, 0, 0, 500, '&Teller Totals', 0, 0, 0, ''),
    (32, 51, 1, 0, 501, '&Branch Totals', 0, 0, 0, ''),
    -- &Host (6): the engine's own commands under the on-line and logging items.
    (40, 6, 2, 0, 0, '', 0, 1, 0, ''),
    (41, 6, 3, 0, 435, '&Trace Next Posting', 0, 0, 0, ''),
    (42, 6, 4, 0, 436, '&Print Host Error Log', 0, 0, 0, ''),
    -- Rows that name no menu change nothing.
    (50, 0, 0, 0, 7, 'Menu zero', 0, 0, 0, 'skipped'),
    (51, 9, 0, 0, 7, 'No such menu', 0, 0, 0, 'skipped'),
    (52, -3, 0, 0, 7, 'Negative menu', 0, 0, 0, 'skipped');
