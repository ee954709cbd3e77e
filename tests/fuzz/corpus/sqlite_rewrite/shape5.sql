UPDATE Orders, Customers SET Orders.Status='a', Customers.Note='b'
WHERE Orders.CustID = Customers.ID