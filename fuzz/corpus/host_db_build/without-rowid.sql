CREATE TABLE HostCodes (nHostID, nBankID, lCommandID, strHostCode, strMiscCode, strMiscCode1,
  strMiscCode2, strTransferCode, strDescription, nAcctOrHold, bRemoved,
  PRIMARY KEY (nBankID, nHostID, lCommandID)) WITHOUT ROWID;
INSERT INTO HostCodes VALUES (0, 0, -1, '0001', '', '', '', '00', 'Sign-On', 0, 0),
  (0, 7, 2, '7200', '07', '', '', '00', 'Withdrawal (bank 7)', 0, 0);
