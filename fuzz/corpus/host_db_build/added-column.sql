/* rows older than a column */
CREATE TABLE HostCodes (nHostID, nBankID, lCommandID, strHostCode, strMiscCode, strMiscCode1,
  strMiscCode2, strTransferCode, strDescription, nAcctOrHold);
INSERT INTO HostCodes VALUES (0, 0, -1, '0001', NULL, NULL, NULL, '00', 'Sign-On', 0);
ALTER TABLE HostCodes ADD COLUMN bRemoved BOOLEAN NOT NULL DEFAULT 0;
INSERT INTO HostCodes (lCommandID, strHostCode, bRemoved) VALUES (5, '1210', 1);
