UPDATE Orders SET Orders.Status='Closed', Orders.Amount=Orders.Amount * 2
WHERE Orders.Amount > 100