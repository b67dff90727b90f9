CREATE TABLE HostCodes (nHostID, nBankID, lCommandID, strHostCode, strMiscCode, strMiscCode1,
  strMiscCode2, strTransferCode, strDescription, nAcctOrHold, bRemoved);
INSERT INTO HostCodes VALUES (0, 0, 1, '1100', '01', '', '', '00', 'Deposit', 0, 0);
INSERT INTO HostCodes VALUES (0, 9, -1, '0001', '', '', '', '00', 'Sign-On', 0, 0);
